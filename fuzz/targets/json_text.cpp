// fuzz-seeds: assets/**/*.json
// The JSON text reader every data file goes through, and its limits: what it
// accepts prints and reads back as the same value.
#include "platform/formats/json_text.h"

#include "fuzz_support.h"
#include "fuzz_target.h"

LOGJAM_FUZZ_TARGET(json_text) {
  using platform::Json;
  const std::string_view text = fuzz::Text(data, size);
  Json document;
  std::string error;
  if (!platform::ParseJsonText(text, "fuzz.json", document, error)) {
    FUZZ_CHECK(error.rfind("fuzz.json: ", 0) == 0);
    return;
  }
  FUZZ_CHECK(platform::JsonDepthWithin(text, true));
  (void)platform::QuoteJson(document);
  const std::string printed = platform::JsonText(platform::OrderedJson::parse(document.dump()));
  Json again;
  FUZZ_CHECK(platform::ParseJsonText(printed, "printed.json", again, error));
  FUZZ_CHECK(again == document);
}
