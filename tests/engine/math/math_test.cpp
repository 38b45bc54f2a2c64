/*
 * Checks rotations by where they send axis vectors, within a tolerance, and by angles in degrees.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"

using eng::Quaternion;
using eng::Vector3;

namespace {
void expectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Quaternion, EulerRoundTripsThroughTable) {
  const Vector3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 60}, {10, 200, 350}, {80, 10, 0}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    // The angles read back may be another triple for the same turn, so the turned vectors are
    // compared instead. Up is needed too, since a roll about forward leaves forward unmoved.
    expectNear(Quaternion::Euler(q.eulerAngles()) * Vector3::forward(), q * Vector3::forward());
    expectNear(Quaternion::Euler(q.eulerAngles()) * Vector3::up(), q * Vector3::up());
  }
}

TEST(Quaternion, YawTurnsForwardToRightAndLookRotationInverts) {
  expectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  Quaternion look = Quaternion::LookRotation({1, 0, 1});
  // A turn keeps lengths, so unit forward is matched with the normalized direction, not with {1,
  // 0, 1} itself.
  expectNear(look * Vector3::forward(), Vector3{1, 0, 1}.normalized());
  EXPECT_NEAR(look.eulerAngles().y, 45.0f, 1e-3f);
}

TEST(Quaternion, SlerpHalfwayIsHalfTheAngle) {
  Quaternion a = Quaternion::identity();
  Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).eulerAngles().y, 45.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-2f);
}
