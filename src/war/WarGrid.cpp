// Grid geometry of the staggered diamond map: cell centres, the cell under a
// pixel, neighbours and neighbourhoods, and the packed key of a cell pair.
#include <algorithm>

#include "app/ExternGeometry.h"
#include "app/ExternNumber.h"
#include "war/WarArith.h"
#include "war/WarObject.h"
#include "war/WarSpace.h"

namespace {

constexpr int32_t kBlockWidth = 108;   // a cell's width
constexpr int32_t kBlockHeight = 27;   // a row's height, half a cell's

bool Inside(float ax, float ay, float bx, float by, float cx, float cy, float px, float py) {
    return externPointinTriangle(PointVector3{ax, ay, 0.0f}, PointVector3{bx, by, 0.0f}, PointVector3{cx, cy, 0.0f},
                                 PointVector3{px, py, 0.0f});
}

// Which cell of a block (gx, gy) a pixel at (rx, ry) inside it lies in, as
// steps from (gx, gy) right and down: the diamond edges by the closed
// triangle tests, for a block in an even row (parity 0) or an odd one.
XY StepsInBlock(int32_t parity, float rx, float ry) {
    if (parity == 0) {
        if (rx <= 54.0f) return Inside(0, 0, 54, 0, 0, 27, rx, ry) ? XY{0, 0} : XY{0, 1};
        return Inside(54, 0, 108, 27, 54, 27, rx, ry) ? XY{0, 1} : XY{1, 0};
    }
    if (rx <= 54.0f) return Inside(0, 0, 54, 27, 0, 27, rx, ry) ? XY{0, 1} : XY{0, 0};
    return Inside(54, 27, 108, 0, 54, 0, rx, ry) ? XY{0, 0} : XY{1, 1};
}

// The steps of every whole pixel of a block, worked out once by the tests
// above: a pixel's cell is then two divisions and a lookup. Only read, so
// every war shares it.
class BlockSteps {
public:
    BlockSteps() {
        for (int32_t parity = 0; parity < 2; ++parity)
            for (int32_t rx = 0; rx < kBlockWidth; ++rx)
                for (int32_t ry = 0; ry < kBlockHeight; ++ry) {
                    const XY steps = StepsInBlock(parity, static_cast<float>(rx), static_cast<float>(ry));
                    steps_[parity][rx][ry] = static_cast<uint8_t>(steps.x | steps.y << 1);
                }
    }
    XY At(int32_t parity, int32_t rx, int32_t ry) const {
        const uint8_t steps = steps_[parity][rx][ry];
        return XY{steps & 1, steps >> 1};
    }

private:
    uint8_t steps_[2][kBlockWidth][kBlockHeight];
};

// A position that GetGeXY may read by integer division: a single-precision
// value from the origin to where int32 ends.
bool IsWholeFloatPixel(double p) {
    return p >= 0.0 && p < 2147483648.0 && static_cast<double>(static_cast<float>(p)) == p;
}

const BlockSteps& Steps() {
    static const BlockSteps steps;
    return steps;
}

}  // namespace

std::pair<float, float> WarObject::GetXYB(int32_t x, int32_t y) {
    float px = war::IsOddRow(y) ? static_cast<float>(x) * 108.0f + 54.0f : static_cast<float>(x) * 108.0f;
    return {px, static_cast<float>(y) * 27.0f};
}

XY WarObject::GetGeXY(double px, double py) {
    if (IsWholeFloatPixel(px) && IsWholeFloatPixel(py)) {
        // What the divisions below give, by integer division: for a
        // non-negative single-precision value p, p / 108 in double precision
        // never rounds up onto the next integer (p lies at least one float
        // step below 108 (k + 1), far more than half a double step of k + 1),
        // so its whole part is that of int(p) / 108; likewise for 27.
        const int32_t ix = static_cast<int32_t>(px);
        const int32_t iy = static_cast<int32_t>(py);
        const int32_t gy = iy / kBlockHeight;
        const XY steps = Steps().At(gy % 2, ix % kBlockWidth, iy % kBlockHeight);
        return XY{ix / kBlockWidth + steps.x, gy + steps.y};
    }
    int32_t gx = war::TruncD(px / 108.0);
    int32_t gy = war::TruncD(py / 27.0);
    int32_t rx = war::TruncD(px) % kBlockWidth;
    int32_t ry = war::TruncD(py) % kBlockHeight;
    int32_t parity = gy % 2;
    // A negative row has remainder -1 and is its own cell.
    if (parity < 0) return XY{gx, gy};
    // Left of or above the origin the remainders are negative: no whole
    // pixel of the table, the tests decide.
    const XY steps = rx >= 0 && ry >= 0 ? Steps().At(parity, rx, ry)
                                        : StepsInBlock(parity, static_cast<float>(rx), static_cast<float>(ry));
    return XY{gx + steps.x, gy + steps.y};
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
        if (WarCity* const* city = cityGrid_.Find(cx, cy)) list.push_back((*city)->id);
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
    ++roadsVersion_;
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
