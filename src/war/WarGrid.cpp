// Grid geometry of the staggered diamond map: cell centres, the cell under a
// pixel, neighbours and neighbourhoods, and the packed key of a cell pair.
#include <algorithm>

#include "app/ExternGeometry.h"
#include "app/ExternNumber.h"
#include "war/WarArith.h"
#include "war/WarObject.h"
#include "war/WarSpace.h"

namespace {

bool Inside(float ax, float ay, float bx, float by, float cx, float cy, float px, float py) {
    return externPointinTriangle(PointVector3{ax, ay, 0.0f}, PointVector3{bx, by, 0.0f}, PointVector3{cx, cy, 0.0f},
                                 PointVector3{px, py, 0.0f});
}

}  // namespace

std::pair<float, float> WarObject::GetXYB(int32_t x, int32_t y) {
    float px = war::IsOddRow(y) ? static_cast<float>(x) * 108.0f + 54.0f : static_cast<float>(x) * 108.0f;
    return {px, static_cast<float>(y) * 27.0f};
}

XY WarObject::GetGeXY(double px, double py) {
    int32_t gx = war::TruncD(px / 108.0);
    int32_t gy = war::TruncD(py / 27.0);
    int32_t ix = war::TruncD(px);
    int32_t iy = war::TruncD(py);
    float rx = static_cast<float>(ix % 108);
    float ry = static_cast<float>(iy % 27);
    int32_t parity = gy % 2;
    if (parity == 0) {
        if (rx <= 54.0f) return Inside(0, 0, 54, 0, 0, 27, rx, ry) ? XY{gx, gy} : XY{gx, gy + 1};
        return Inside(54, 0, 108, 27, 54, 27, rx, ry) ? XY{gx, gy + 1} : XY{gx + 1, gy};
    }
    if (parity == 1) {
        if (rx <= 54.0f) return Inside(0, 0, 54, 27, 0, 27, rx, ry) ? XY{gx, gy + 1} : XY{gx, gy};
        return Inside(54, 27, 108, 0, 54, 0, rx, ry) ? XY{gx, gy} : XY{gx + 1, gy + 1};
    }
    return XY{gx, gy};
}

int32_t WarObject::GetPosition(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    for (int32_t dir : {1, 2, 4, 8}) {
        int32_t nx = 0;
        int32_t ny = 0;
        if (GetXY(x1, y1, dir, nx, ny) && nx == x2 && ny == y2) return dir;
    }
    return 0;
}

void WarObject::GetSpace(int32_t x, int32_t y, int32_t r, WarCellMap& out) const {
    war::VisitSpace(x, y, r, Width(), Height(), [&out](int32_t cx, int32_t cy) { out[cx][cy] = 0; });
}

void WarObject::GetSpace(int32_t x, int32_t y, int32_t r, XYList& out) const {
    war::VisitSpace(x, y, r, Width(), Height(), [&out](int32_t cx, int32_t cy) { out.push_back(XY{cx, cy}); });
}

void WarObject::GetSpaceCity(int32_t x, int32_t y, int32_t r, std::vector<int32_t>& list) const {
    war::VisitSpace(x, y, r, Width(), Height(), [&](int32_t cx, int32_t cy) {
        if (const int32_t* id = cityGrid_.Find(cx, cy)) list.push_back(*id);
    });
}

void WarObject::GetSpaceLine(int32_t x, int32_t y, int32_t r, XYList& list) const {
    war::VisitSpace(x, y, r, Width(), Height(), [&](int32_t cx, int32_t cy) {
        if (IsLine(cx, cy)) list.push_back(XY{cx, cy});
    });
}

int32_t WarObject::PackCell(int32_t x, int32_t y) {
    return externGet8to16(static_cast<char>(y & 0xff), static_cast<char>(x & 0xff));
}

int32_t WarObject::GetPairKey(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int32_t p = PackCell(x1, y1);
    int32_t q = PackCell(x2, y2);
    return externGet16to32(static_cast<short>(std::min(p, q)), static_cast<short>(std::max(p, q)));
}

void WarObject::AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int32_t d = GetPosition(x1, y1, x2, y2);
    int32_t e = GetPosition(x2, y2, x1, y1);
    WarLine& first = lines_.At(x1, y1);
    first.x = x1;
    first.y = y1;
    first.joins |= d;
    WarLine& second = lines_.At(x2, y2);
    second.x = x2;
    second.y = y2;
    second.joins |= e;
}

void WarObject::CreateLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int32_t a = x1;
    int32_t b = y1;
    while (a != x2 || b != y2) {
        int32_t d = GetPosition(a, b, x2, y2);
        if (d == 0) {
            if (x2 < a) d = y2 < b ? 4 : 1;
            else d = y2 < b ? 8 : 2;
        }
        int32_t nx = 0;
        int32_t ny = 0;
        if (!GetXY(a, b, d, nx, ny)) return;
        AddLine(a, b, nx, ny);
        a = nx;
        b = ny;
    }
}

void WarObject::GetLineJoinLine(int32_t x, int32_t y, XYList& list) const {
    std::array<XY, 4> joins;
    const int32_t count = GetLineJoins(x, y, joins);
    list.insert(list.end(), joins.begin(), joins.begin() + count);
}
