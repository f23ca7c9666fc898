/*
 * Checks that colours written to a material are read back by name or by id, and that renderers
 * given one material share it until one of them asks for its own. GetMaterial is the call that
 * splits: it copies the shared material for that renderer, while SharedMaterial only looks. The
 * fixture gives two renderers the same team material, and each test splits or re-points the first
 * and uses the second or the team material as the control. The last test covers the list of
 * enabled renderers, which follows creation, deactivation and destruction without a frame being
 * run.
 */
#include "platform/render/material.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

const Color kOrange{1, 0.5f, 0, 1};
const Color kBlue{0, 0, 1, 1};

TEST(MaterialTest, ShadersDeclareTheirColourPropertiesAndOthersCanBeAdded) {
  Material lit;
  EXPECT_EQ(lit.ShaderName(), Material::LIT_SHADER);
  EXPECT_TRUE(lit.HasProperty(Material::BASE_COLOR));
  EXPECT_TRUE(lit.HasProperty(Material::PropertyId(Material::EMISSION_COLOR)));
  EXPECT_FALSE(lit.HasProperty(Material::TOP_COLOR));
  EXPECT_EQ(lit.GetColor(Material::BASE_COLOR), Color::White());
  EXPECT_EQ(lit.GetColor(Material::EMISSION_COLOR), Color::Black());
  // Reading a property that the material lacks gives the clear colour rather than failing, so a
  // misspelt name shows up as a transparent result.
  EXPECT_EQ(lit.GetColor("_Missing"), Color::Clear());

  const int topId = Material::PropertyId(Material::TOP_COLOR);
  // By id, SetColor can add a property only if PropertyId has already made that id from a name. It
  // returns false for the bare number 12345 below.
  EXPECT_TRUE(lit.SetColor(topId, kBlue)) << "an id made from a name adds the property it names";
  EXPECT_TRUE(lit.HasProperty(Material::TOP_COLOR));
  EXPECT_EQ(lit.GetColor(Material::TOP_COLOR), kBlue);
  EXPECT_FALSE(lit.SetColor(12345, kBlue)) << "an id no name was turned into";

  lit.SetColor(Material::BASE_COLOR, kOrange);
  lit.SetShaderName(Material::GRADIENT_SHADER);
  EXPECT_EQ(lit.GetColor(Material::BASE_COLOR), kOrange) << "values survive a change of shader";
  EXPECT_EQ(lit.GetColor(Material::TOP_COLOR), kBlue);
  // The gradient shader declares this property, so it appears with the change of shader although
  // nothing has set it.
  EXPECT_TRUE(lit.HasProperty(Material::BOTTOM_COLOR));
}

// Two characters share their team's material; one of them takes its own.
class SharedMaterialTest : public ::testing::Test {
 protected:
  // The two renderers are assigned through different setters on purpose. Either way the renderer
  // points at the team material itself and no copy is made yet.
  void SetUp() override {
    team->SetName("Team");
    first = &world.CreateObject("First").AddComponent<MeshRenderer>();
    second = &world.CreateObject("Second").AddComponent<SkinnedMeshRenderer>();
    first->SetSharedMaterial(team.get());
    second->SetMaterial(team.get());
  }

  World world;
  std::shared_ptr<Material> team = std::make_shared<Material>();
  MeshRenderer* first = nullptr;
  SkinnedMeshRenderer* second = nullptr;
};

TEST_F(SharedMaterialTest, ReadingTheMaterialGivesTheRendererACopyOfItsOwn) {
  EXPECT_FALSE(first->HasOwnMaterial());
  // HasOwnMaterial has to be asked before this line, because this read is what makes the copy.
  Material* own = first->GetMaterial();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, team.get());
  EXPECT_TRUE(first->HasOwnMaterial());
  EXPECT_EQ(first->GetMaterial(), own) << "the copy is made once";
  EXPECT_EQ(first->SharedMaterial(), own) << "from then on the copy is the renderer's material";
  EXPECT_EQ(own->Name(), "Team (Instance)");

  own->SetColor(Material::BASE_COLOR, kOrange);
  EXPECT_EQ(team->GetColor(Material::BASE_COLOR), Color::White()) << "the shared material is untouched";
  EXPECT_EQ(second->SharedMaterial(), team.get());

  // The copy was taken before this edit, so it keeps black while the second renderer, still
  // pointing at the team material, sees blue.
  team->SetColor(Material::EMISSION_COLOR, kBlue);
  EXPECT_EQ(second->SharedMaterial()->GetColor(Material::EMISSION_COLOR), kBlue) << "shared edits reach sharers";
  EXPECT_EQ(own->GetColor(Material::EMISSION_COLOR), Color::Black()) << "but not a copy made before";
}

TEST_F(SharedMaterialTest, PointingAtAMaterialAgainDropsTheOwnCopy) {
  // A handle watches the copy because SetMaterial below frees it, and a raw pointer could not be
  // tested after that.
  Handle<Material> own(first->GetMaterial());
  auto other = std::make_shared<Material>();
  first->SetMaterial(other.get());
  EXPECT_FALSE(first->HasOwnMaterial());
  EXPECT_EQ(first->SharedMaterial(), other.get());
  EXPECT_FALSE(own) << "the copy belonged to the renderer and is gone";

  Material* fresh = first->GetMaterial();
  EXPECT_NE(fresh, other.get());
  EXPECT_EQ(other->GetColor(Material::BASE_COLOR), fresh->GetColor(Material::BASE_COLOR));

  first->SetSharedMaterial(nullptr);
  EXPECT_EQ(first->GetMaterial(), nullptr) << "no material, no copy";
}

TEST_F(SharedMaterialTest, CopyOfARendererWithItsOwnMaterialGetsAnotherOne) {
  // The colour is set on the renderer's own copy before instantiating, so orange in the new object
  // proves that it was copied from that material and not from the white team one.
  first->GetMaterial()->SetColor(Material::BASE_COLOR, kOrange);
  SceneObject& copy = world.Instantiate(first->Owner());
  auto* copied = copy.GetComponent<MeshRenderer>();
  ASSERT_NE(copied, nullptr);
  ASSERT_TRUE(copied->HasOwnMaterial());
  EXPECT_NE(copied->SharedMaterial(), first->SharedMaterial());
  EXPECT_EQ(copied->GetMaterial()->GetColor(Material::BASE_COLOR), kOrange);
  copied->GetMaterial()->SetColor(Material::BASE_COLOR, kBlue);
  EXPECT_EQ(first->GetMaterial()->GetColor(Material::BASE_COLOR), kOrange);

  // A renderer that only shares keeps sharing in its copies.
  SceneObject& secondCopy = world.Instantiate(second->Owner());
  EXPECT_EQ(secondCopy.GetComponent<SkinnedMeshRenderer>()->SharedMaterial(), team.get());
}

TEST(RendererListTest, EnabledRenderersOfEveryKindAreListed) {
  World world;
  auto& mesh = world.CreateObject("Mesh").AddComponent<MeshRenderer>();
  SceneObject& spriteObject = world.CreateObject("Sprite");
  auto& sprite = spriteObject.AddComponent<SpriteRenderer>();
  EXPECT_EQ(Renderer::AllEnabled(), (std::vector<Renderer*>{&mesh, &sprite}));
  spriteObject.SetActive(false);
  // Deactivating the object is enough to take its renderer off the list, although the component
  // itself was never disabled.
  EXPECT_EQ(Renderer::AllEnabled(), (std::vector<Renderer*>{&mesh}));
  world.DestroyImmediate(mesh.Owner());
  EXPECT_TRUE(Renderer::AllEnabled().empty());
}

}  // namespace
}  // namespace platform
