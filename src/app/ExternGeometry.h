#pragma once
// Plane geometry for the war map and the war simulation. Every client must get
// the same bits, so which steps run in single and which in double precision is
// part of each function's contract (the build forbids fused multiply-adds).

// A point or vector of three single-precision floats.
struct PointVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    PointVector3() = default;
    PointVector3(float px, float py, float pz) : x(px), y(py), z(pz) {}

    // Component-wise difference, in single precision.
    PointVector3 operator-(const PointVector3& other) const {
        return {x - other.x, y - other.y, z - other.z};
    }

    // (x * other.x + y * other.y) + z * other.z, in single precision, in that order.
    float Dot(const PointVector3& other) const {
        const float xy = x * other.x + y * other.y;
        return xy + z * other.z;
    }
};

// sqrt((x1 - x2)^2 + (y1 - y2)^2) in double precision.
double externTwoPointDistance(double x1, double y1, double x2, double y2);

// Moves from point 1 toward point 2 by `step`. When the target is farther than
// `step`, the point advances exactly `step` along the line and 0 is returned;
// otherwise it stops on the target and the unused part of `step` is returned.
double externTwoPointMove(float x1, float y1, float x2, float y2, float step, float& outX,
                          float& outY);

// atan2(c - a, d - b) in degrees, converted with the constant 3.1415926 (not
// the full value of pi), in double precision.
double externAtan(double a, double b, double c, double d);

// True when `p` lies in the triangle a, b, c (edges included), by the
// barycentric test. A degenerate triangle answers as the floating-point
// comparisons with an infinite or undefined factor fall.
bool externPointinTriangle(PointVector3 a, PointVector3 b, PointVector3 c, PointVector3 p);
