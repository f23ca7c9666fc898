/*
 * Runs skin setters in a small world and checks what reaches the components. Setting a tag on a
 * module looks it up in the active skin and writes the result at once. Later skin changes come
 * through the manager's events: a Normal module takes the new skin at the change, a Lerp module
 * follows the blend frame by frame. Modules join those events in their setter's first frame, so
 * most tests set up, run a frame, and only then change the skin. The last test needs no world and
 * compares setters as written JSON.
 */
#include "skins/skin_setter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/level_info.h"
#include "core/level_manager.h"
#include "platform/assets/json_fields.h"
#include "platform/log.h"
#include "platform/not_implemented.h"
#include "platform/render/render_settings.h"
#include "platform/scene/world.h"
#include "skin_fixture.h"
#include "skins/skin_setter_extensions.h"
#include "skins/skins_manager.h"

namespace {

using namespace skin_test;
using namespace Hypercasual::Core;
using platform::Color;

// Full and empty channels make a blend easy to read: from RED to BLUE the red channel falls from 1
// to 0.
const Color RED(1, 0, 0, 1), BLUE(0, 0, 1, 1), GREEN(0, 1, 0, 1);

// A world with a level manager and a skins manager holding a red skin and
// a blue one (tags "Sky", "Glow"; gradient "Fog"; sprite "Logo").
class SkinSetterTest : public ::testing::Test {
 protected:
  // Builds the catalogue first, since the skins are painted from it, with colours in the order of
  // its tags. "Sky" is therefore RED in one skin and BLUE in the other, while "Glow" is GREEN in
  // both.
  void SetUp() override {
    world = std::make_unique<platform::World>();
    catalogue = Catalogue({"Sky", "Glow"}, {"Fog"}, {"Logo"});
    red = Painted(*catalogue, {RED, GREEN});
    blue = Painted(*catalogue, {BLUE, GREEN});
    red->SetName("red");
    blue->SetName("blue");
    red->Sprites[0].sprite = &logo;
    blue->Sprites[0].sprite = &logo;
    // Only the red skin gets a gradient here. It runs from RED to GREEN, so its middle is (0.5,
    // 0.5, 0); a test that needs one in the blue skin sets it itself.
    red->Gradients[0].gradient = std::make_shared<platform::Gradient>(
        std::vector<platform::GradientColorKey>{{RED, 0}, {GREEN, 1}}, std::vector<platform::GradientAlphaKey>{});
    world->CreateObject("LevelManager").AddComponent<LevelManager>();
    manager = &world->CreateObject("SkinsManager").AddComponent<SkinsManager>();
    manager->SetSkinsTagManager(catalogue.get());
    // One second is 60 of the frames below, so 30 frames stop a blend halfway and 70 run past its
    // end.
    manager->SetLerpTime(1.0f);
    // The manager gets bare pointers and the fixture keeps the ownership. The positions are the
    // numbers passed to ChangeSkin: 0 is red, 1 is blue.
    manager->SkinsInPlace() = {red.get(), blue.get()};
    Frame();  // the manager shows level 1's skin: red
  }
  // Members are destroyed in reverse order of declaration, which would free the skins and the
  // catalogue before the world whose components point to them. Resetting the world here ends it
  // first.
  void TearDown() override { world.reset(); }
  void Frame() { world->Frame(1.0f / 60); }

  template <class... C>
  platform::SceneObject& ObjectWith(const std::string& name) {
    // The fold adds the components in the order of the template arguments. They have to be there
    // before a SkinSetter is added, because the setter chooses its modules from what it finds at
    // that moment.
    platform::SceneObject& o = world->CreateObject(name);
    (o.AddComponent<C>(), ...);
    return o;
  }

  std::unique_ptr<platform::World> world;
  std::unique_ptr<SkinsTagManager> catalogue;
  std::unique_ptr<Skin> red, blue;
  platform::Sprite logo;
  SkinsManager* manager = nullptr;
};

// Names the modules in the setter's own order, so comparing the result checks the order too. The
// tests are separate ifs, not a chain, so a module that passed two casts would show up twice. A
// module of a kind not listed here would add nothing.
std::vector<std::string> Kinds(const SkinSetter& setter) {
  std::vector<std::string> kinds;
  for (SkinSetterModuleBase* m : setter.Modules()) {
    if (dynamic_cast<SkinSetterModuleCamera*>(m)) kinds.push_back("Camera");
    if (dynamic_cast<SkinSetterModuleGraphic*>(m)) kinds.push_back("Graphic");
    if (dynamic_cast<SkinSetterModuleLight*>(m)) kinds.push_back("Light");
    if (dynamic_cast<SkinSetterModuleMaterial*>(m)) kinds.push_back("Material");
    if (dynamic_cast<SkinSetterModuleParticleSystem*>(m)) kinds.push_back("ParticleSystem");
    if (dynamic_cast<SkinSetterModuleRenderer*>(m)) kinds.push_back("Renderer");
    if (dynamic_cast<SkinSetterModuleSpriteGradient*>(m)) kinds.push_back("SpriteGradient");
    if (dynamic_cast<SkinSetterModuleSpriteRenderer*>(m)) kinds.push_back("SpriteRenderer");
    if (dynamic_cast<SkinSetterModuleTextLabel*>(m)) kinds.push_back("TextLabel");
    if (dynamic_cast<SkinSetterModuleTrailRenderer*>(m)) kinds.push_back("TrailRenderer");
  }
  return kinds;
}

// Components to put on an object, and the modules a setter added afterwards must have, in order.
struct RegistrationCase {
  const char* name;
  std::function<void(platform::SceneObject&)> build;
  std::vector<std::string> kinds;
};
void PrintTo(const RegistrationCase& c, std::ostream* os) { *os << c.name; }

class SkinSetterRegistrationTest : public SkinSetterTest, public ::testing::WithParamInterface<RegistrationCase> {};

TEST_P(SkinSetterRegistrationTest, RegistersOneModulePerComponentKindPresent) {
  // No frame is run: the modules must be there as soon as AddComponent returns.
  platform::SceneObject& o = world->CreateObject("Target");
  GetParam().build(o);
  auto& setter = o.AddComponent<SkinSetter>();
  EXPECT_EQ(Kinds(setter), GetParam().kinds);
}

platform::Material* GradientMaterial() {
  // Static, because the renderers are given a bare pointer and the material has to outlive every
  // object that uses it.
  static platform::Material material(platform::Material::GRADIENT_SHADER);
  return &material;
}

// Some components bring two modules: a label is also a graphic, and a trail is also a renderer. A
// sprite renderer gets no "Renderer" module, and gets "SpriteGradient" only when its material has
// the gradient shader. An object with nothing to colour falls back to "Material". The lambdas take
// auto&, which makes AddComponent a dependent name and the word template necessary.
INSTANTIATE_TEST_SUITE_P(
    Table, SkinSetterRegistrationTest,
    ::testing::Values(
        RegistrationCase{"Camera", [](auto& o) { o.template AddComponent<platform::Camera>(); }, {"Camera"}},
        RegistrationCase{
            "Label", [](auto& o) { o.template AddComponent<platform::ui::Label>(); }, {"Graphic", "TextLabel"}},
        RegistrationCase{"Light", [](auto& o) { o.template AddComponent<platform::Light>(); }, {"Light"}},
        RegistrationCase{"ParticleEffect",
                         [](auto& o) {
                           o.template AddComponent<platform::ParticleEffect>();
                           o.template AddComponent<platform::ParticleRenderer>();
                         },
                         {"ParticleSystem", "Renderer"}},
        RegistrationCase{"Mesh", [](auto& o) { o.template AddComponent<platform::MeshRenderer>(); }, {"Renderer"}},
        RegistrationCase{
            "GradientSprite",
            [](auto& o) { o.template AddComponent<platform::SpriteRenderer>().SetSharedMaterial(GradientMaterial()); },
            {"SpriteGradient", "SpriteRenderer"}},
        RegistrationCase{
            "Sprite", [](auto& o) { o.template AddComponent<platform::SpriteRenderer>(); }, {"SpriteRenderer"}},
        RegistrationCase{"Trail",
                         [](auto& o) { o.template AddComponent<platform::TrailRenderer>(); },
                         {"Renderer", "TrailRenderer"}},
        RegistrationCase{"Nothing", [](auto&) {}, {"Material"}}),
    [](const ::testing::TestParamInfo<RegistrationCase>& param) { return std::string(param.param.name); });

TEST_F(SkinSetterTest, MaterialModuleWritesBothColoursWithNoTagCheck) {
  platform::Material material(platform::Material::UNLIT_SHADER);
  // Starts with a visible colour, so that the write of the unset tag can be seen to replace it.
  material.SetColor(platform::Material::BASE_COLOR, GREEN);
  platform::SceneObject& o = world->CreateObject("Plain");
  auto& setter = o.AddComponent<SkinSetter>();
  auto* module = setter.GetModule<SkinSetterModuleMaterial>();
  ASSERT_NE(module, nullptr);
  // The object has no component to take a material from, so the module is given its target by
  // hand.
  module->SetTarget(&material);
  Frame();
  EXPECT_EQ(material.GetColor(platform::Material::BASE_COLOR), Color(0, 0, 0, 0)) << "not-set: transparent black";
  // "Glow" is GREEN, and it shows with no further frame because setting the tag applies the skin.
  module->SetEmissionColorType(ColorTag("Glow"));
  EXPECT_EQ(material.GetColor(platform::Material::EMISSION_COLOR), GREEN);
}

TEST_F(SkinSetterTest, NormalModulesWriteOncePerChangeLerpModulesEveryStep) {
  auto& normalCamera = ObjectWith<platform::Camera>("Normal").GetComponent<platform::Camera>()->Owner();
  auto& lerpCamera = ObjectWith<platform::Camera>("Lerp").GetComponent<platform::Camera>()->Owner();
  auto& normal = normalCamera.AddComponent<SkinSetter>();
  auto& lerp = lerpCamera.AddComponent<SkinSetter>();
  normal.SkinSetterModuleCamera_().SetBackgroundColorType(ColorTag("Sky"));
  // The change type is set before the first frame, in which the module starts and joins an event.
  lerp.SkinSetterModuleCamera_().skinChangeType = SkinChangeType::Lerp;
  lerp.SkinSetterModuleCamera_().SetBackgroundColorType(ColorTag("Sky"));
  // The first frame starts both modules. From here on they differ only in how they follow a
  // change.
  Frame();
  EXPECT_EQ(normalCamera.GetComponent<platform::Camera>()->backgroundColor, RED);
  EXPECT_EQ(lerpCamera.GetComponent<platform::Camera>()->backgroundColor, RED);

  manager->ChangeSkin(1);
  // No frame has run since the change, so this colour can only have come from the event itself.
  EXPECT_EQ(normalCamera.GetComponent<platform::Camera>()->backgroundColor, BLUE) << "at the change";
  // Half a second of a one-second blend puts red near 0.5. The wide bounds leave room for a frame
  // more or less.
  for (int i = 0; i < 30; ++i) Frame();
  const Color mid = lerpCamera.GetComponent<platform::Camera>()->backgroundColor;
  EXPECT_GT(mid.r, 0.3f);
  EXPECT_LT(mid.r, 0.7f);
  // With the 30 before, 70 frames make about 1.17 seconds. The comparison is exact, so the blend
  // must end on the skin's own colour and not merely close to it.
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(lerpCamera.GetComponent<platform::Camera>()->backgroundColor, BLUE);
}

TEST_F(SkinSetterTest, LerpSpriteModuleLosesItsSpriteFromTheFirstBlendOn) {
  auto& o = ObjectWith<platform::SpriteRenderer>("Badge");
  auto& setter = o.AddComponent<SkinSetter>();
  auto& module = setter.SkinSetterModuleSpriteRenderer_();
  module.skinChangeType = SkinChangeType::Lerp;
  // The sprite shows before any frame has run, so the later null is a loss and not a sprite that
  // never arrived.
  module.SetSpriteType(SpriteTag("Logo"));
  EXPECT_EQ(o.GetComponent<platform::SpriteRenderer>()->sprite.Get(), &logo) << "the tag write applies the skin";
  Frame();
  manager->ChangeSkin(1);
  // The sprite goes in the call to ChangeSkin itself, before a frame has moved the blend on.
  EXPECT_EQ(o.GetComponent<platform::SpriteRenderer>()->sprite.Get(), nullptr);
  // 90 frames are 1.5 seconds, well past the end of the blend, so reaching the new skin does not
  // bring the sprite back, although that skin has the same logo.
  for (int i = 0; i < 90; ++i) Frame();
  EXPECT_EQ(o.GetComponent<platform::SpriteRenderer>()->sprite.Get(), nullptr) << "blends carry no sprites";
}

TEST_F(SkinSetterTest, ModuleUnderALevelMarkerShowsThatLevelsSkin) {
  platform::SceneObject& level = world->CreateObject("Level1");
  // Level 1 has the red skin, the same one the manager shows at the start.
  level.AddComponent<LevelInfo>().SetLevel(1);
  platform::SceneObject& light = world->CreateObject("Lamp");
  light.SetParent(&level);
  light.AddComponent<platform::Light>();
  auto& setter = light.AddComponent<SkinSetter>();
  // Lerp is the harder case here: each step of the manager's blend is a chance to write a wrong
  // colour. That is why every frame is checked and not just the last.
  setter.SkinSetterModuleLight_().skinChangeType = SkinChangeType::Lerp;
  setter.SkinSetterModuleLight_().SetColorType(ColorTag("Sky"));
  Frame();
  manager->ChangeSkin(1);
  for (int i = 0; i < 30; ++i) {
    Frame();
    ASSERT_EQ(light.GetComponent<platform::Light>()->color, RED) << "frame " << i;
  }
}

TEST_F(SkinSetterTest, InactiveSetterAndDestroyedSetterWriteNothing) {
  auto& silent = ObjectWith<platform::Light>("Silent");
  auto& silentSetter = silent.AddComponent<SkinSetter>();
  silentSetter.SkinSetterModuleLight_().SetColorType(ColorTag("Sky"));
  auto& gone = ObjectWith<platform::Light>("Gone");
  gone.AddComponent<SkinSetter>().SkinSetterModuleLight_().SetColorType(ColorTag("Sky"));
  // Both modules must have joined the event before the handlers are counted below.
  Frame();
  silentSetter.IsActive = false;
  const std::size_t before = manager->OnActiveSkinChange.Count();
  // The frame after Destroy completes the removal. The count then drops by exactly one, so the
  // inactive setter is still subscribed: IsActive holds back its writes, not its subscription.
  platform::Destroy(gone);
  Frame();
  EXPECT_EQ(manager->OnActiveSkinChange.Count(), before - 1) << "its module unsubscribed";
  manager->ChangeSkin(1);
  EXPECT_EQ(silent.GetComponent<platform::Light>()->color, RED);
  silentSetter.IsActive = true;
  // Handing over a skin directly writes it once the setter is active again, without the manager.
  silentSetter.SetSkin(blue.get());
  EXPECT_EQ(silent.GetComponent<platform::Light>()->color, BLUE);
}

TEST_F(SkinSetterTest, AModuleRemovedAfterTheFirstFrameFollowsTheManagerNoMore) {
  // The two types listen to different events, so leaving has to work for each.
  for (SkinChangeType type : {SkinChangeType::Normal, SkinChangeType::Lerp}) {
    auto& lamp = ObjectWith<platform::Light>("Lamp");
    auto& setter = lamp.AddComponent<SkinSetter>();
    auto* module = setter.GetModule<SkinSetterModuleLight>();
    ASSERT_NE(module, nullptr);
    module->skinChangeType = type;
    module->SetColorType(ColorTag("Sky"));
    // Makes red the skin to start from in both rounds.
    manager->ChangeSkin(0);
    Frame();
    // Picks the event this module type joined in the frame above; the count is taken after joining
    // and before removal.
    auto& event = type == SkinChangeType::Lerp ? manager->OnLerpingSkinChange : manager->OnActiveSkinChange;
    const std::size_t following = event.Count();
    ASSERT_TRUE(setter.RemoveModule(module));
    EXPECT_EQ(event.Count(), following - 1) << "its handler is gone";
    manager->ChangeSkin(1);
    // 70 frames outlast the one-second blend, so neither a step of it nor its end may reach the
    // light.
    for (int i = 0; i < 70; ++i) Frame();
    EXPECT_EQ(lamp.GetComponent<platform::Light>()->color, RED) << "the change does not reach it";
    // The setter's memory goes with it: a module still on the event would be called freed.
    platform::Destroy(lamp);
    Frame();
    manager->ChangeSkin(0);
    // Lets the blend back to red finish before the next round begins, so that no leftover step
    // mixes with it.
    for (int i = 0; i < 70; ++i) Frame();
  }
}

TEST_F(SkinSetterTest, ASecondSetterOnAnObjectIsRefusedAndTheFirstGoesOn) {
  auto& lamp = ObjectWith<platform::Light>("Lamp");
  auto& first = lamp.AddComponent<SkinSetter>();
  first.SkinSetterModuleLight_().SetColorType(ColorTag("Sky"));
  // The capture has to exist before the second setter is added, as the warning comes during
  // AddComponent.
  platform::LogCapture log;
  auto& second = lamp.AddComponent<SkinSetter>();
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Lamp: a second SkinSetter is refused"));
  EXPECT_TRUE(second.Modules().empty());
  // The refused setter has no modules, yet its accessors still return something that can be
  // written to, so callers need no special case. None of the writes reaches the lamp, neither the
  // tags nor the blue skin.
  second.SkinSetterModuleLight_().SetColorType(ColorTag("Glow"));
  second.GetModuleSafe<SkinSetterModuleLight>()->SetColorType(ColorTag("Glow"));
  second.SetSkin(blue.get());
  EXPECT_EQ(lamp.GetComponent<platform::Light>()->color, RED) << "the refused one writes nothing";
  Frame();
  // After a frame the refused setter is off the object, so the reference to it is not used from
  // here on.
  EXPECT_EQ(lamp.GetComponents<SkinSetter>(), std::vector<SkinSetter*>{&first});
  manager->ChangeSkin(1);
  EXPECT_EQ(lamp.GetComponent<platform::Light>()->color, BLUE) << "the first one follows the skins";
}

TEST_F(SkinSetterTest, RendererModuleWritesItsOwnMaterialAndSpriteGradientItsEndKeys) {
  platform::Material shared(platform::Material::LIT_SHADER);
  auto& mesh = ObjectWith<platform::MeshRenderer>("Mesh");
  mesh.GetComponent<platform::MeshRenderer>()->SetSharedMaterial(&shared);
  // No setter was added to this object: the extension call is enough to get the tag applied. The
  // colour goes to a material of the renderer's own, so other users of the shared one keep theirs.
  Hypercasual::Assistance::RendererExtensions::SkinSetBaseColorType(*mesh.GetComponent<platform::MeshRenderer>(),
                                                                    ColorTag("Sky"));
  auto* renderer = mesh.GetComponent<platform::MeshRenderer>();
  EXPECT_TRUE(renderer->HasOwnMaterial());
  EXPECT_EQ(renderer->GetMaterial()->GetColor(platform::Material::BASE_COLOR), RED);
  EXPECT_EQ(shared.GetColor(platform::Material::BASE_COLOR), Color::White()) << "the shared material is untouched";

  auto& sky = ObjectWith<platform::SpriteRenderer>("Sky");
  sky.GetComponent<platform::SpriteRenderer>()->SetSharedMaterial(GradientMaterial());
  auto& setter = sky.AddComponent<SkinSetter>();
  setter.SkinSetterModuleSpriteGradient_().SetGradientType(GradientTag("Fog"));
  platform::Material* own = sky.GetComponent<platform::SpriteRenderer>()->GetMaterial();
  // The first key of "Fog" becomes the top colour and the last key the bottom colour.
  EXPECT_EQ(own->GetColor(platform::Material::TOP_COLOR), RED);
  EXPECT_EQ(own->GetColor(platform::Material::BOTTOM_COLOR), GREEN);
}

TEST_F(SkinSetterTest, OtherTargetsTakeTheirColoursAndGradients) {
  // One object with several targets. As an object keeps only one setter, the extension calls below
  // have to work through the same one.
  auto& o = ObjectWith<platform::ParticleEffect, platform::TrailRenderer, platform::ui::Label>("Many");
  using namespace Hypercasual::Assistance;
  ParticleSystemExtensions::SkinSetStartColorType(*o.GetComponent<platform::ParticleEffect>(), ColorTag("Glow"));
  ParticleSystemExtensions::SkinSetGradientColorOverLifetimeType(*o.GetComponent<platform::ParticleEffect>(),
                                                                 GradientTag("Fog"));
  TrailRendererExtensions::SkinSetGradientType(*o.GetComponent<platform::TrailRenderer>(), GradientTag("Fog"));
  // Must come before the outline tag is set, because that call writes the colour the skin holds at
  // that moment.
  red->SetColor(ColorTag("Sky"), Color(0.5f, 0.2f, 0.1f, 1));
  TextLabelExtensions::SkinSetOutlineColorType(*o.GetComponent<platform::ui::Label>(), ColorTag("Sky"));
  EXPECT_EQ(o.GetComponent<platform::ParticleEffect>()->startColor, GREEN);
  EXPECT_EQ(o.GetComponent<platform::ParticleEffect>()->colorOverLifetime, *red->Gradients[0].gradient);
  // An unset gradient tag leaves its target alone, unlike the unset base colour of the material
  // module, which writes transparent black.
  EXPECT_EQ(o.GetComponent<platform::ParticleEffect>()->colorBySpeed, platform::Gradient()) << "not set: untouched";
  EXPECT_EQ(o.GetComponent<platform::TrailRenderer>()->colorGradient, *red->Gradients[0].gradient);
  const Color outline = o.GetComponent<platform::ui::Label>()->outlineColor;
  // The label rounds to whole steps of 1/255: 0.5 * 255 is 127.5 and becomes 128, while 0.2 * 255
  // is 51.
  EXPECT_FLOAT_EQ(outline.r, 128 / 255.0f) << "8 bits a channel";
  EXPECT_FLOAT_EQ(outline.g, 51 / 255.0f);
}

TEST_F(SkinSetterTest, ToggleSwapsBetweenTheTwoTagsAndSendsAThirdToTagTwo) {
  platform::SceneObject& group = world->CreateObject("Buttons");
  std::vector<platform::SceneObject*> buttons;
  // The third tag is neither of the two the group swaps between, and is not in the catalogue
  // either.
  const SkinTag start[] = {ColorTag("Sky"), ColorTag("Glow"), ColorTag("Other")};
  for (const SkinTag& tag : start) {
    platform::SceneObject& b = world->CreateObject("Button");
    b.SetParent(&group);
    b.AddComponent<platform::ui::Graphic>();
    b.AddComponent<SkinSetter>().SkinSetterModuleGraphic_().SetColorType(tag);
    buttons.push_back(&b);
  }
  auto& toggle = group.AddComponent<SkinSetterGroupGraphic>();
  toggle.skinColorTypeOne = ColorTag("Sky");
  toggle.skinColorTypeTwo = ColorTag("Glow");
  // Collects the setters of the group's children, so it is called once the buttons exist and have
  // theirs.
  toggle.Initialize();
  ASSERT_EQ(toggle.targetsSkinSetters.size(), 3u);
  auto tagOf = [](platform::SceneObject* b) {
    return b->GetComponent<SkinSetter>()->GetModule<SkinSetterModuleGraphic>()->ColorType().Name();
  };
  // Sky becomes Glow and Glow becomes Sky. "Other" matches neither and goes to tag two, Glow, so
  // from the next toggle on it swaps along with the first button.
  toggle.Toggle();
  EXPECT_EQ(tagOf(buttons[0]), "Glow");
  EXPECT_EQ(tagOf(buttons[1]), "Sky");
  EXPECT_EQ(tagOf(buttons[2]), "Glow");
  EXPECT_EQ(buttons[1]->GetComponent<platform::ui::Graphic>()->color, RED) << "each write applies the skin";
  toggle.Toggle();
  EXPECT_EQ(tagOf(buttons[0]), "Sky");
  EXPECT_EQ(tagOf(buttons[1]), "Glow");
  EXPECT_EQ(tagOf(buttons[2]), "Sky");
}

TEST_F(SkinSetterTest, FogTakesTheGradientAtItsRelativeHeight) {
  auto& fogObject = world->CreateObject("Fog");
  auto& fog = fogObject.AddComponent<SkinColorSetterFogBehaviour>();
  // Adding the behaviour is enough to turn fog on in the render settings.
  EXPECT_TRUE(platform::RenderSettings::Current().fog);
  fog.FogCT = GradientTag("Fog");
  fog.ChangeSkin(red.get());
  const Color middle = platform::RenderSettings::Current().fogColor;
  // The default height samples "Fog" halfway, where RED and GREEN meet at 0.5 each.
  EXPECT_NEAR(middle.r, 0.5f, 1e-5f);
  EXPECT_NEAR(middle.g, 0.5f, 1e-5f);
  fog.fogColorGradientRelativeHeight = 1;
  fog.ChangeSkin(red.get());
  EXPECT_EQ(platform::RenderSettings::Current().fogColor, RED) << "height 1 reads the gradient at 0";
  // A null skin is accepted and leaves the fog colour as it was.
  fog.ChangeSkin(nullptr);
  EXPECT_EQ(platform::RenderSettings::Current().fogColor, RED);
}

TEST_F(SkinSetterTest, FogFollowingTheManagerBlendsWithoutShowingTheTargetFirst) {
  // A single key makes the gradient BLUE throughout, so the blend's target does not depend on the
  // height. Green then falls from 0.5 to 0, which is the channel watched below.
  blue->Gradients[0].gradient = std::make_shared<platform::Gradient>(std::vector<platform::GradientColorKey>{{BLUE, 0}},
                                                                     std::vector<platform::GradientAlphaKey>{});
  auto& fog = world->CreateObject("Fog").AddComponent<SkinColorSetterFogBehaviour>();
  fog.FogCT = GradientTag("Fog");
  // Set before the first frame, in which the behaviour takes the active skin's colour.
  fog.followSkinChanges = true;
  Frame();
  const Color start = platform::RenderSettings::Current().fogColor;
  EXPECT_NEAR(start.g, 0.5f, 1e-5f) << "the active skin at the first frame";
  manager->ChangeSkin(1);
  // Showing the new skin at the change and blending afterwards would flash the target colour for a
  // moment.
  EXPECT_EQ(platform::RenderSettings::Current().fogColor, start) << "the blend starts at the old skin";
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_LT(platform::RenderSettings::Current().fogColor.g, start.g);
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(platform::RenderSettings::Current().fogColor, BLUE);
  // A lerp time of 0 means no blend: the new colour is there when ChangeSkin returns, with no
  // frame in between.
  manager->SetLerpTime(0);
  manager->ChangeSkin(0);
  EXPECT_NEAR(platform::RenderSettings::Current().fogColor.g, 0.5f, 1e-5f) << "a change at once";
}

TEST_F(SkinSetterTest, ModulesAddedAfterTheFirstFrameFollowNoEvents) {
  auto& o = ObjectWith<platform::Camera>("Late");
  auto& setter = o.AddComponent<SkinSetter>();
  // Starts the modules the setter has at this point. The light module added below misses that
  // start and never joins the events.
  Frame();
  auto* light = setter.AddModule<SkinSetterModuleLight>();
  // Asking again for a kind that is present returns that module, so a setter does not end up with
  // two of it.
  EXPECT_EQ(setter.AddModule<SkinSetterModuleLight>(), light) << "the existing one";
  light->SetTarget(&o.AddComponent<platform::Light>());
  light->SetColorType(ColorTag("Sky"));
  // Writing a tag works without a start, as it reads the active skin directly and does not wait
  // for an event.
  EXPECT_EQ(o.GetComponent<platform::Light>()->color, RED);
  manager->ChangeSkin(1);
  // The module is of the default type, which would have turned BLUE inside ChangeSkin had it been
  // listening.
  EXPECT_EQ(o.GetComponent<platform::Light>()->color, RED) << "never started";
  EXPECT_TRUE(setter.RemoveModule<SkinSetterModuleLight>());
  EXPECT_EQ(setter.GetModule<SkinSetterModuleLight>(), nullptr);
  // The base module has no start of its own; calling it there throws instead of quietly doing
  // nothing.
  EXPECT_THROW(SkinSetterModuleBase().StartModule(), platform::NotImplementedError);
}

}  // namespace

namespace {

using Hypercasual::Core::SkinSetter;

// Writes a setter's fields as JSON. The ordered type keeps the fields in the order they were
// described, so comparing two dumps compares order as well as values. It uses EXPECT because
// ASSERT returns without a value and cannot stand in a function that returns one.
platform::OrderedJson Written(SkinSetter& setter) {
  platform::OrderedJson out = platform::OrderedJson::object();
  std::string error;
  EXPECT_TRUE(
      platform::WriteFields([&](platform::FieldVisitor& v) { setter.Describe(v); }, "SkinSetter", nullptr, out, error))
      << error;
  return out;
}

// A setter makes only the configurations its file holds; written out (and so
// copied, saved and checked) it still holds all ten, the others at their defaults.
TEST(SkinSetterConfigurationTest, ThoseNeverMadeAreWrittenAsTheirDefaults) {
  // Holds one of the ten configurations and one plain field, both away from their defaults, so
  // that losing either would show.
  const platform::Json authored = {
      {"skinSetterModuleRenderer",
       {{"skinChangeType", "Lerp"}, {"baseColorType", {{"name", "Sky"}, {"skinTagType", "Color"}}}}},
      {"IsActive", false}};
  // Describe serves both directions: here its visitor fills the fields in from the JSON, in
  // Written it takes them out.
  auto read = [&](SkinSetter& setter) {
    std::string error;
    EXPECT_TRUE(platform::ReadFields(
        authored, [&](platform::FieldVisitor& v) { setter.Describe(v); }, "", "SkinSetter", nullptr, {}, error))
        << error;
  };
  // Makes the renderer configuration alone, the one its file holds.
  SkinSetter lean;
  read(lean);
  // Reads the same file and then has the other nine made by asking for them, so both setters hold
  // equal values and differ only in what has been made.
  SkinSetter whole;
  read(whole);
  // Asked for, every configuration is made.
  whole.SkinSetterModuleCamera_();
  whole.SkinSetterModuleGraphic_();
  whole.SkinSetterModuleLight_();
  whole.SkinSetterModuleMaterial_();
  whole.SkinSetterModuleParticleSystem_();
  whole.SkinSetterModuleSpriteGradient_();
  whole.SkinSetterModuleSpriteRenderer_();
  whole.SkinSetterModuleTextLabel_();
  whole.SkinSetterModuleTrailRenderer_();

  const platform::OrderedJson written = Written(lean);
  // Equal text means a reader of the file cannot tell a configuration that was never made from one
  // left at its defaults.
  EXPECT_EQ(written.dump(), Written(whole).dump());
  ASSERT_TRUE(written.contains("skinSetterModuleCamera")) << written.dump();
  EXPECT_EQ(written["skinSetterModuleRenderer"]["skinChangeType"], "Lerp");
  EXPECT_EQ(written["skinSetterModuleRenderer"]["baseColorType"]["name"], "Sky");
  EXPECT_EQ(written["IsActive"], false);
  // A copy of the lean setter must write the same text, and its renderer configuration must keep
  // the Lerp it was read with.
  SkinSetter copy(lean);
  EXPECT_EQ(Written(copy).dump(), written.dump());
  EXPECT_EQ(copy.SkinSetterModuleRenderer_().skinChangeType, Hypercasual::Core::SkinChangeType::Lerp);
}

}  // namespace
