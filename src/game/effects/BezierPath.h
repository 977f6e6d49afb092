#pragma once

#include "engine/base/Vec3.h"
#include "engine/object/OxaBase.h"

#include <array>
#include <cstdint>
#include <vector>

// One cubic piece of a path: the curve through p0 and p1 with the control
// points p0 + t0 and p1 - t1. Its length and headings are sampled once.
class BezierSegment : public OxaBase {
public:
    static constexpr int SAMPLES = 8;

    BezierSegment(const Vec3& p0, const Vec3& t0, const Vec3& p1, const Vec3& t1);

    // A developer's view: the curve, its tangents and a marker cycling along
    // it.
    void render() override;

    Vec3 pointAt(float t) const;
    // From the sampled headings by the shorter arc; may lie outside [0, 2 pi).
    float headingAt(float t) const;
    float chordHeading() const;

    float length = 0;
    Vec3 p0;
    Vec3 t0;
    Vec3 p1;
    Vec3 t1;
    std::array<float, SAMPLES> headings{};
};

// A chain of cubic segments walked by distance: the parameter inside a
// segment grows linearly with the distance, without arc-length correction.
class BezierPath : public OxaBase {
public:
    enum Style { STYLE_BEZIER = 0, STYLE_CHORDS = 1, STYLE_CHORDS_BEZIER_HEADINGS = 2 };
    // Paths arrive from peers: a longer one is refused.
    static constexpr int MAX_SEGMENTS = 256;
    // A copy's path is at most this long, and so are its curves together.
    static constexpr float MAX_LENGTH = 1e6f;

    static bool isValidStyle(int32_t value) { return value >= STYLE_BEZIER && value <= STYLE_CHORDS_BEZIER_HEADINGS; }
    // Owners carry the style beside the path; one from a peer outside the
    // three fails the packet.
    static void doStyle(Packet& packet, int32_t& value);

    // The looping flag, the length and the control points; the style stays
    // the owner's to carry.
    void netSerializeContents(Packet& packet) override;
    // A developer's view: the segments and a marker that runs along the
    // path with the engine clock. Paths are not drawn in the game.
    void render() override;

    void addPoint(const Vec3& point, const Vec3& tangent);
    // Back to the first point and tangent; needs a segment.
    void close();
    // No segments, length 0, not looping.
    void clear();
    bool isEmpty() const { return segments.firstChild == nullptr; }

    const BezierSegment* segmentAtDistance(float distance, float& t) const;
    Vec3 evaluate(float distance, float* heading, bool bExtrapolateEnd, bool bExtrapolateStart) const;
    Vec3 evaluateLinear(float distance, float* heading) const;
    Vec3 evaluateMixed(float distance, float* heading) const;
    Vec3 evaluateStyle(float distance, float* heading) const;
    // Points at even steps of the length from start to end, evaluated in the
    // path's style, for the debug views.
    std::vector<Vec3> samples(int count) const;

    float length = 0;
    int32_t style = STYLE_BEZIER;
    OxaBase segments;
    bool bLooping = false;
    bool bFirstPointPending = false;
    Vec3 firstPoint;
    Vec3 firstTangent;

private:
    const BezierSegment* firstSegment() const { return static_cast<const BezierSegment*>(segments.firstChild); }
    const BezierSegment* lastSegment() const { return static_cast<const BezierSegment*>(segments.lastChild); }
    void append(BezierSegment* segment);
    // The point on the chord of the segment at the distance, with the
    // segment and its parameter there.
    Vec3 chordPoint(float distance, const char* function, const BezierSegment*& segment, float& t) const;
    void checkNotEmpty(const char* function) const;
};
