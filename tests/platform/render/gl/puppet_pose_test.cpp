// The procedural character figure: where its feet, hands and head go for
// each animator state, the hand goals, the blend between states.
#include "platform/render/gl/puppet_pose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace platform::gl {
namespace {

// Poses the figure through PosePuppet and checks where its parts, feet, hands and head end up. A
// test fills a PuppetInput with a motion, a time and, where needed, hand goals, a look-at point or
// a blend, then reads the PuppetPose that comes back. Pose is the short way in for tests that need
// only motion, time and placement, and leaves the other inputs at their defaults. In the figure's
// own space +y is up, +z is ahead and +x is its right. Limits are mostly loose bounds, so a motion
// can be retuned without touching them as long as its character stays.
PuppetPose Pose(PuppetMotion motion, float time, const glm::mat4& place = glm::mat4(1)) {
  PuppetInput input;
  input.motion = motion;
  input.time = time;
  PuppetPose pose;
  PosePuppet(place, input, pose);
  return pose;
}

// The fourth column of a part's matrix is its translation, so this is where the origin of the
// part's mesh lands.
glm::vec3 Centre(const glm::mat4& part) { return glm::vec3(part[3]); }

// Matching is exact, including case: "run" is not "Run" and falls back to Idle, as an unknown name
// does. Both spellings of the chicken dance must keep working, and Lose shares the Fall motion.
TEST(PuppetPoseTest, StateNamesChooseTheMotion) {
  struct Case {
    const char* state;
    PuppetMotion motion;
  } cases[] = {
      {"Run", PuppetMotion::Run},
      {"Push", PuppetMotion::Push},
      {"ChikenDance", PuppetMotion::ChickenDance},
      {"ChickenDance", PuppetMotion::ChickenDance},
      {"HipHopDance", PuppetMotion::HipHopDance},
      {"TwistDance", PuppetMotion::TwistDance},
      {"YmcaDance", PuppetMotion::YmcaDance},
      {"Lose", PuppetMotion::Fall},
      {"Fall", PuppetMotion::Fall},
      {"Idle", PuppetMotion::Idle},
      {"", PuppetMotion::Idle},
      {"run", PuppetMotion::Idle},
  };
  for (const Case& c : cases) EXPECT_EQ(MotionOfState(c.state), c.motion) << c.state;
}

TEST(PuppetPoseTest, AStandingFigureFillsTheCapsuleAndFollowsItsObject) {
  PuppetPose pose = Pose(PuppetMotion::Idle, 0.3f);
  for (const glm::vec3& foot : pose.feet) EXPECT_NEAR(foot.y, -0.93f, 0.03f) << "ankles just above y = -1";
  EXPECT_GT(pose.head.y, 0.55f);
  // The 0.26 stands for what rises above the head's centre, so together with the check before it
  // the centre must lie between 0.55 and 0.74.
  EXPECT_LT(pose.head.y + 0.26f, 1.0f) << "the head stays inside the 2-unit height";
  EXPECT_LT(pose.feet[0].x, 0) << "left foot on the left (-x)";
  EXPECT_GT(pose.feet[1].x, 0);
  EXPECT_LT(pose.hands[0].x, 0);
  EXPECT_GT(pose.hands[1].x, 0);
  EXPECT_GT(pose.head.y, Centre(pose.parts[PUPPET_TORSO]).y);

  // Moved, turned a quarter about y and doubled: every point goes with it.
  glm::mat4 place = glm::translate(glm::mat4(1), glm::vec3(3, 2, -4));
  // GLM multiplies on the right, so a point is scaled first, then turned, then moved. The local
  // point (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), and ends at (3, 2, -6).
  place = glm::rotate(place, glm::radians(90.0f), glm::vec3(0, 1, 0));
  place = glm::scale(place, glm::vec3(2));
  PuppetPose placed = Pose(PuppetMotion::Idle, 0.3f, place);
  for (int i = 0; i < 2; ++i) {
    glm::vec3 expected(place * glm::vec4(pose.feet[i], 1));
    EXPECT_NEAR(glm::distance(placed.feet[i], expected), 0, 1e-4f);
  }
  EXPECT_NEAR(glm::distance(placed.head, glm::vec3(place * glm::vec4(pose.head, 1))), 0, 1e-4f);
}

TEST(PuppetPoseTest, TheEyesSitOnTheFrontOfTheHeadAndFollowItsTurn) {
  for (PuppetMotion motion : {PuppetMotion::Idle, PuppetMotion::Run, PuppetMotion::YmcaDance}) {
    PuppetInput input;
    input.motion = motion;
    input.time = 0.4f;
    input.lookAt = {3, 0.5f, 2};  // ahead and to the right
    input.lookAtWeight = 1;
    PuppetPose pose;
    PosePuppet(glm::mat4(1), input, pose);
    // The third column is the head's own +z axis in the world. It is normalised because a part's
    // matrix can also carry the part's size.
    glm::vec3 facing = glm::normalize(glm::vec3(pose.parts[PUPPET_HEAD][2]));
    glm::vec3 head = Centre(pose.parts[PUPPET_HEAD]);
    for (int i = 0; i < 2; ++i) {
      // Adding i reaches the right eye and pupil only while each directly follows its left twin in
      // the part numbering.
      glm::vec3 eye = Centre(pose.parts[PUPPET_LEFT_EYE + i]);
      glm::vec3 pupil = Centre(pose.parts[PUPPET_LEFT_PUPIL + i]);
      EXPECT_GT(glm::dot(eye - head, facing), 0.15f) << "the eyes are on the face, not inside the head";
      EXPECT_GT(glm::dot(pupil - eye, facing), 0.03f) << "the pupil lies on the eye, towards where it looks";
      EXPECT_LT(glm::distance(eye, head), 0.3f);
    }
    glm::vec3 across = Centre(pose.parts[PUPPET_RIGHT_EYE]) - Centre(pose.parts[PUPPET_LEFT_EYE]);
    // Up cross forward is y × z = +x, the figure's right, so a positive product puts the right eye
    // on that side. The up column is not normalised, so the 0.1 limit also depends on its length.
    EXPECT_GT(glm::dot(across, glm::cross(glm::vec3(pose.parts[PUPPET_HEAD][1]), facing)), 0.1f)
        << "the left eye on the figure's left";
    EXPECT_GT(facing.x, 0.3f) << "the head, and the face with it, turns to the look-at point";
  }
  // Paint and mesh are looked up by part number alone and need no pose.
  EXPECT_EQ(PuppetPartPaint(PUPPET_LEFT_EYE), PuppetPaint::EyeWhite);
  EXPECT_EQ(PuppetPartPaint(PUPPET_RIGHT_PUPIL), PuppetPaint::Pupil);
  EXPECT_EQ(PuppetPartPaint(PUPPET_HEAD), PuppetPaint::Body);
  EXPECT_EQ(PuppetPartMesh(PUPPET_RIGHT_EYE), MeshKind::Sphere);
}

TEST(PuppetPoseTest, RunningLegsSwingInTurnAndLiftOffTheGround) {
  std::vector<float> left, right;
  float highest = -10;
  for (int i = 0; i < 40; ++i) {
    // A cycle lasts 1 / 1.6 = 0.625 s, so the samples are 1/64 s apart and stop one step short of
    // the repeat.
    PuppetPose pose = Pose(PuppetMotion::Run, static_cast<float>(i) / 40.0f / 1.6f);  // one stride cycle
    left.push_back(pose.feet[0].z);
    right.push_back(pose.feet[1].z);
    highest = std::max(highest, pose.feet[0].y);
  }
  auto spread = [](const std::vector<float>& v) {
    return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
  };
  EXPECT_GT(spread(left), 0.4f);
  EXPECT_GT(spread(right), 0.4f);
  // Opposite phases: when one foot is ahead, the other is behind.
  float meanL = 0, meanR = 0, covariance = 0;
  // The means are taken out first so that a constant offset of both feet does not count. Only the
  // sign of the sum matters, so it is not divided: a left foot 0.2 ahead of its mean with the
  // right 0.2 behind adds -0.04.
  for (std::size_t i = 0; i < left.size(); ++i) {
    meanL += left[i];
    meanR += right[i];
  }
  meanL /= static_cast<float>(left.size());
  meanR /= static_cast<float>(right.size());
  for (std::size_t i = 0; i < left.size(); ++i) covariance += (left[i] - meanL) * (right[i] - meanR);
  EXPECT_LT(covariance, 0);
  EXPECT_GT(highest, -0.85f) << "a foot lifts while it swings forward";
}

TEST(PuppetPoseTest, PushingLeansForwardWithTheArmsAhead) {
  PuppetPose idle = Pose(PuppetMotion::Idle, 0.5f);
  PuppetPose push = Pose(PuppetMotion::Push, 0.5f);
  // Reach is measured from the torso of the same pose; against a fixed z, the lean alone could
  // pass for outstretched arms.
  float chestZ = Centre(push.parts[PUPPET_TORSO]).z;
  for (int i = 0; i < 2; ++i) {
    EXPECT_GT(push.hands[i].z, chestZ + 0.3f) << "hand " << i << " reaches forward";
    EXPECT_GT(push.hands[i].y, idle.hands[i].y + 0.3f) << "at chest height, not hanging";
  }
  EXPECT_GT(push.head.z, idle.head.z + 0.2f) << "the body leans into the push";
}

TEST(PuppetPoseTest, HandsReachTheirGoalsAsTheWeightsComeOn) {
  glm::mat4 place = glm::translate(glm::mat4(1), glm::vec3(1, 1, 5));
  place = glm::rotate(place, glm::radians(180.0f), glm::vec3(0, 1, 0));  // a bot, facing -z
  place = glm::scale(place, glm::vec3(1.5f));
  // Goals in front of the shoulders, within reach.
  glm::vec3 goals[2] = {glm::vec3(place * glm::vec4(-0.25f, 0.35f, 0.45f, 1)),
                        glm::vec3(place * glm::vec4(0.25f, 0.45f, 0.4f, 1))};
  PuppetInput input;
  input.motion = PuppetMotion::Push;
  input.time = 0.7f;
  PuppetPose free, half, held;
  PosePuppet(place, input, free);
  for (int i = 0; i < 2; ++i) {
    // Goals are world positions, not local ones. The left one, (-0.25, 0.35, 0.45) locally, is
    // scaled by 1.5, turned half round and moved, which gives (1.375, 1.525, 4.325).
    input.handGoal[i] = goals[i];
    input.handWeight[i] = 0.5f;
  }
  PosePuppet(place, input, half);
  input.handWeight[0] = input.handWeight[1] = 1;
  PosePuppet(place, input, held);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(glm::distance(held.hands[i], goals[i]), 0, 1e-3f) << "hand " << i;
    float freeGap = glm::distance(free.hands[i], goals[i]);
    // The free hand has to start clearly away from the goal, or the next check would compare two
    // tiny distances. Half weight must then close at least a quarter of the gap.
    EXPECT_GT(freeGap, 0.05f);
    EXPECT_LT(glm::distance(half.hands[i], goals[i]), freeGap * 0.75f);
  }
  // A goal out of reach: the arm stretches towards it as far as it goes.
  input.handGoal[1] = glm::vec3(place * glm::vec4(0.3f, 0.4f, 5, 1));
  PosePuppet(place, input, held);
  // Undoing the placement gives the reach in the figure's own units. The distance check after it
  // is in world units, where the goal's local z of 5 lies 7.5 from the figure's origin, so a gap
  // above 4 remains even with the arm stretched.
  glm::vec3 local(glm::inverse(place) * glm::vec4(held.hands[1], 1));
  EXPECT_GT(local.z, 0.6f);
  EXPECT_GT(glm::distance(held.hands[1], input.handGoal[1]), 4.0f);
}

TEST(PuppetPoseTest, TheHeadTurnsToTheLookAtPoint) {
  PuppetInput input;
  input.lookAt = {3, 0.7f, 1};  // off to the right (+x), at head height
  input.lookAtWeight = 1;
  PuppetPose pose;
  PosePuppet(glm::mat4(1), input, pose);
  glm::vec3 facing = glm::normalize(glm::vec3(pose.parts[PUPPET_HEAD][2]));
  glm::vec3 toTarget = glm::normalize(input.lookAt - pose.head);
  EXPECT_GT(glm::dot(facing, toTarget), 0.9f);
  input.lookAtWeight = 0;
  PosePuppet(glm::mat4(1), input, pose);
  // The counter-check for the 0.9 above: a head looking straight ahead would score only about 1 /
  // √10 = 0.32 against this target, so the high score must come from the look-at weight.
  EXPECT_LT(glm::dot(glm::normalize(glm::vec3(pose.parts[PUPPET_HEAD][2])), toTarget), 0.8f);
}

TEST(PuppetPoseTest, TheFourDancesAreDistinctAndMove) {
  const PuppetMotion dances[] = {PuppetMotion::ChickenDance, PuppetMotion::HipHopDance, PuppetMotion::TwistDance,
                                 PuppetMotion::YmcaDance};
  // A dance as the path of its hands over two seconds.
  auto path = [](PuppetMotion motion) {
    std::vector<glm::vec3> points;
    // Twenty steps of 0.1 s cover 0 to 1.9 s. Each step adds the left hand and then the right,
    // giving 40 points per dance.
    for (int i = 0; i < 20; ++i) {
      PuppetPose pose = Pose(motion, static_cast<float>(i) * 0.1f);
      points.push_back(pose.hands[0]);
      points.push_back(pose.hands[1]);
    }
    return points;
  };
  std::vector<std::vector<glm::vec3>> paths;
  for (PuppetMotion dance : dances) paths.push_back(path(dance));
  for (std::size_t a = 0; a < paths.size(); ++a) {
    float moved = 0;
    // The hands alternate in the list, so the same hand one step earlier is two entries back; i -
    // 1 would measure the gap between the hands.
    for (std::size_t i = 2; i < paths[a].size(); ++i) moved += glm::distance(paths[a][i], paths[a][i - 2]);
    EXPECT_GT(moved, 0.5f) << "dance " << a << " moves its hands";
    for (std::size_t b = a + 1; b < paths.size(); ++b) {
      float apart = 0;
      for (std::size_t i = 0; i < paths[a].size(); ++i) apart += glm::distance(paths[a][i], paths[b][i]);
      EXPECT_GT(apart / static_cast<float>(paths[a].size()), 0.08f) << "dances " << a << " and " << b;
    }
  }
}

TEST(PuppetPoseTest, LosingFallsOnTheBackAndStaysDown) {
  PuppetPose start = Pose(PuppetMotion::Fall, 0);
  EXPECT_GT(start.head.y, 0.5f) << "upright as the fall begins";
  // Both times must meet the same limits: 1.5 s shows the fall is over by then, and 4 s that the
  // figure does not get up again.
  for (float t : {1.5f, 4.0f}) {
    PuppetPose down = Pose(PuppetMotion::Fall, t);
    EXPECT_LT(down.head.y, -0.6f) << "at " << t << " s the head is near the ground";
    EXPECT_LT(down.head.z, -1.2f) << "behind the feet: fallen backwards";
  }
}

TEST(PuppetPoseTest, ANewStateBlendsInFromTheOldPose) {
  PuppetInput input;
  input.previousMotion = PuppetMotion::Run;
  input.previousTime = 0.37f;
  input.motion = PuppetMotion::Push;
  input.time = 0.05f;
  PuppetPose blended[3];
  for (int i = 0; i < 3; ++i) {
    // The three blends are 0, 0.5 and 1: purely the previous motion, half way, and purely the new
    // one. Each motion keeps its own clock, so the references below use 0.37 for Run and 0.05 for
    // Push.
    input.blend = static_cast<float>(i) * 0.5f;
    PosePuppet(glm::mat4(1), input, blended[i]);
  }
  PuppetPose run = Pose(PuppetMotion::Run, 0.37f);
  PuppetPose push = Pose(PuppetMotion::Push, 0.05f);
  for (int h = 0; h < 2; ++h) {
    EXPECT_NEAR(glm::distance(blended[0].hands[h], run.hands[h]), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(blended[2].hands[h], push.hands[h]), 0, 1e-4f);
    float between =
        glm::distance(blended[1].hands[h], run.hands[h]) + glm::distance(blended[1].hands[h], push.hands[h]);
    // Going from one pose to the other by way of the blended hand is never shorter than going
    // straight, and equal only on the line between them. The factor allows a curved path: hands
    // 1.0 apart may take a detour of up to 1.3.
    EXPECT_LT(between, glm::distance(run.hands[h], push.hands[h]) * 1.3f) << "half way lies between the two";
  }
}

}  // namespace
}  // namespace platform::gl
