/*
 * Works out distances, stepped moves, angles and triangle hits from plain coordinates, with no
 * state kept between calls.
 */
#include "app/ExternGeometry.h"

#include <cmath>

double externTwoPointDistance(double x1, double y1, double x2, double y2) {
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

double externTwoPointMove(float x1, float y1, float x2, float y2, float step, float& outX,
                          float& outY) {
    const double distance = externTwoPointDistance(x1, y1, x2, y2);
    const double rest = distance - step;
    // With a step of 0 or more, a positive rest means a nonzero distance, so the division is
    // defined. From (0, 0) to (3, 4) with step 2: distance 5, rest 3, k 0.6, result (1.2, 1.6).
    if (rest > 0) {
        const double k = rest / distance;
        const float dx = x2 - x1; // single precision, then widened
        const float dy = y2 - y1;
        outX = static_cast<float>(x2 - k * dx);
        outY = static_cast<float>(y2 - k * dy);
        return 0;
    }
    outX = x2;
    outY = y2;
    return step - distance;
}

double externAtan(double a, double b, double c, double d) {
    return std::atan2(c - a, d - b) * 180.0 / 3.1415926;
}

bool externPointinTriangle(PointVector3 a, PointVector3 b, PointVector3 c, PointVector3 p) {
    const PointVector3 e = c - a;
    const PointVector3 f = b - a;
    const PointVector3 g = p - a;
    const double ee = e.Dot(e);
    const double ef = e.Dot(f);
    const double eg = e.Dot(g);
    const double ff = f.Dot(f);
    const double fg = f.Dot(g);
    // Solves p = a + u * (c - a) + w * (b - a) for u and w; the point is inside when neither is
    // negative and their sum is at most 1.
    const double inverse = 1.0 / (ee * ff - ef * ef);
    const double u = (ff * eg - ef * fg) * inverse;
    if (u < 0 || u > 1) return false;
    const double w = (ee * fg - ef * eg) * inverse;
    if (w < 0 || w > 1) return false;
    return u + w <= 1;
}
