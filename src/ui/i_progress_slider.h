// A slider that shows a fill, 0..1.
#pragma once

namespace Hypercasual::Core {

class IProgressSlider {
 public:
  virtual ~IProgressSlider() = default;
  virtual float Fill() const = 0;
  virtual void SetFill(float value) = 0;
};

}  // namespace Hypercasual::Core
