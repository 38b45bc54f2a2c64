#pragma once
// A 4 by 4 matrix (row-major: m[row][column]) for projections.
#include "engine/math/Vector.h"

namespace eng {

struct Matrix4x4 {
  float m[4][4] = {{0}};

  static Matrix4x4 identity() {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
    return r;
  }
  static Matrix4x4 Scale(Vector3 s) {
    Matrix4x4 r = identity();
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
  }
  float& operator()(int row, int col) { return m[row][col]; }
  float operator()(int row, int col) const { return m[row][col]; }
  Matrix4x4 operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += m[i][k] * o.m[k][j];
        r.m[i][j] = s;
      }
    return r;
  }
  bool operator==(const Matrix4x4& o) const {
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        if (m[i][j] != o.m[i][j]) return false;
    return true;
  }
  // A point through the matrix, divided by w.
  Vector3 MultiplyPoint(Vector3 p) const {
    float v[4] = {p.x, p.y, p.z, 1};
    float r[4];
    for (int i = 0; i < 4; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] + m[i][3] * v[3];
    float w = r[3] != 0 ? r[3] : 1;
    return {r[0] / w, r[1] / w, r[2] / w};
  }
};

}  // namespace eng
