/*
 * Builds paths from cubic curve pieces and finds the point and heading at a distance along them. A
 * segment samples its length and headings when it is constructed, so its control points must not
 * change afterwards. A lookup picks the segment that holds the distance, turns the remainder into
 * a parameter, and reads either the curve or its chord. Paths grow point by point or are read from
 * a packet, which is refused if its count or lengths are out of range.
 */
#include "game/effects/BezierPath.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/EngineCore.h"
#include "engine/base/Logger.h"
#include "engine/object/Packet.h"
#include "game/effects/DebugLines.h"
#include "game/effects/InterpolatedValue.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The step in t, 1/128, between the two curve points whose direction gives a sampled heading.
constexpr float HEADING_STEP = 0.0078125f;

constexpr int CURVE_POINTS = 32;
constexpr float MARKER_LENGTH = 64;
// Units per second of the path's marker.
constexpr double MARKER_SPEED = 100;
constexpr uint32_t CURVE_RED = 0xFFFF0000;
constexpr uint32_t TANGENT_FROM = 0xFF004000;
constexpr uint32_t TANGENT_TO = 0xFF00FF00;
constexpr uint32_t MARKER_FROM = 0xFF004040;
constexpr uint32_t MARKER_TO = 0xFF00FFFF;

float headingBetween(const Vec3& from, const Vec3& to)
{
    return std::atan2(to.y - from.y, to.x - from.x);
}

// A line from the point along the heading.
void drawMarker(const Vec3& at, float heading)
{
    const Vec3 tip = at + Vec3(std::cos(heading), std::sin(heading), 0) * MARKER_LENGTH;
    drawDebugLines({debugVertex(at, MARKER_FROM), debugVertex(tip, MARKER_TO)});
}

// The part of the engine clock's current second.
float cyclingFraction()
{
    const double time = OXA_CORE->getTime();
    return float(time - std::floor(time));
}

}  // namespace

// Takes seven samples at t = 0, 1/7 to 6/7 and finishes at p1. The length is the sum of the
// straight pieces between them, so it never exceeds the curve's true length by more than rounding.
BezierSegment::BezierSegment(const Vec3& p0, const Vec3& t0, const Vec3& p1, const Vec3& t1)
    : p0(p0), t0(t0), p1(p1), t1(t1)
{
    Vec3 previous = p0;
    for (int i = 0; i < SAMPLES - 1; ++i) {
        const float t = float(i) / float(SAMPLES - 1);
        const Vec3 q = pointAt(t);
        headings[size_t(i)] = headingBetween(q, pointAt(t + HEADING_STEP));
        length += (q - previous).length();
        previous = q;
    }
    // A zero end tangent has no direction, so the heading then comes from the last sample towards
    // p1.
    headings[SAMPLES - 1] = t1 == Vec3() ? headingBetween(previous, p1) : std::atan2(t1.y, t1.x);
    length += (p1 - previous).length();
}

void BezierSegment::render()
{
    std::vector<Vec3> curve(CURVE_POINTS);
    for (int i = 0; i < CURVE_POINTS; ++i)
        curve[size_t(i)] = pointAt(float(i) / float(CURVE_POINTS - 1));
    drawDebugStrip(curve, CURVE_RED, CURVE_RED);
    drawDebugLines({debugVertex(p0, TANGENT_FROM), debugVertex(p0 + t0, TANGENT_TO), debugVertex(p1, TANGENT_FROM),
               debugVertex(p1 + t1, TANGENT_TO)});
    // This marker crosses any segment in one second, whatever its length, unlike the path's
    // marker, which moves at a fixed speed.
    const float t = cyclingFraction();
    drawMarker(pointAt(t), headingAt(t));
}

Vec3 BezierSegment::pointAt(float t) const
{
    return Vec3::bezier(p0, t0, p1, t1, std::clamp(t, 0.0f, 1.0f));
}

float BezierSegment::headingAt(float t) const
{
    // Scales t to the sample index: 0.5 gives 3.5, halfway between headings 3 and 4. At t = 1 the
    // index is 7, and the early return keeps the read of the next heading inside the array.
    const float a = float(SAMPLES - 1) * std::clamp(t, 0.0f, 1.0f);
    const int i = int(a);
    if (i >= SAMPLES - 1)
        return headings[SAMPLES - 1];
    // Headings jump by a full turn at pi, so going from 3.1 to -3.1 must cross pi instead of
    // swinging back through 0.
    return interpolateShorterArc(headings[size_t(i)], headings[size_t(i) + 1], a - float(i));
}

float BezierSegment::chordHeading() const
{
    return headingBetween(p0, p1);
}

// Each segment starts where the one before it ended, so only the first start point and tangent are
// sent, followed by an end point and tangent per segment. Three segments take eight x, y pairs.
// Reading and writing must keep the same order, and z is not sent.
void BezierPath::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    packet.doBool(bLooping);
    packet.doFloat16(length);
    int32_t count = 0;
    for (BasicLink* link = segments.firstChild; link; link = link->next)
        ++count;
    packet.doInt(count);
    if (packet.bWriting) {
        if (const BezierSegment* first = firstSegment()) {
            Vec3 p = first->p0;
            Vec3 t = first->t0;
            packet.doFloat16(p.x), packet.doFloat16(p.y), packet.doFloat16(t.x), packet.doFloat16(t.y);
        }
        for (BasicLink* link = segments.firstChild; link; link = link->next) {
            auto* segment = static_cast<BezierSegment*>(link);
            packet.doFloat16(segment->p1.x), packet.doFloat16(segment->p1.y);
            packet.doFloat16(segment->t1.x), packet.doFloat16(segment->t1.y);
        }
        return;
    }
    // Checked before the loop below allocates anything from the count. The negated range test also
    // refuses a NaN length, for which every comparison is false.
    if (count < 0 || count > MAX_SEGMENTS || !(length >= 0 && length < MAX_LENGTH)) {
        oxaLog(u"BezierPath::netSerializeContents", u"A path of %d segments and length %f is refused.", count,
               double(length));
        length = 0;
        packet.fail();
        return;
    }
    // A path read again replaces what it held.
    const float readLength = length;
    segments.deleteAllChildren();
    Vec3 p;
    Vec3 t;
    if (count > 0)
        packet.doFloat16(p.x), packet.doFloat16(p.y), packet.doFloat16(t.x), packet.doFloat16(t.y);
    float measured = 0;
    // Stops as soon as the packet fails, so a truncated one does not go on adding segments.
    for (int i = 0; i < count && !packet.isFailed(); ++i) {
        Vec3 end;
        Vec3 tangent;
        packet.doFloat16(end.x), packet.doFloat16(end.y), packet.doFloat16(tangent.x), packet.doFloat16(tangent.y);
        auto* segment = new BezierSegment(p, t, end, tangent);
        segments.addChild(segment);
        // The sum serves only the check below; the path keeps the length that was read.
        measured += segment->length;
        p = end;
        t = tangent;
    }
    // Points far enough apart make a curve of no finite length, along which
    // no distance finds its place.
    if (!(measured < MAX_LENGTH)) {
        oxaLog(u"BezierPath::netSerializeContents", u"A path whose curves measure %f is refused.", double(measured));
        segments.deleteAllChildren();
        length = 0;
        packet.fail();
        return;
    }
    length = readLength;
}

void BezierPath::render()
{
    segments.render();
    // A zero length would make the fmod below return NaN.
    if (isEmpty() || length <= 0)
        return;
    float heading = 0;
    const float travelled = float(std::fmod(OXA_CORE->getTime() * MARKER_SPEED, double(length)));
    const Vec3 at = evaluate(travelled, &heading, false, false);
    drawMarker(at, heading);
}

std::vector<Vec3> BezierPath::samples(int count) const
{
    std::vector<Vec3> points;
    if (isEmpty() || count < 2)
        return points;
    // Five samples of a path 200 long fall at 0, 50, 100, 150 and 200. On a looping path the last
    // one wraps to the start.
    for (int i = 0; i < count; ++i)
        points.push_back(evaluateStyle(length * float(i) / float(count - 1), nullptr));
    return points;
}

void BezierPath::doStyle(Packet& packet, int32_t& value)
{
    packet.doInt(value);
    if (!packet.bWriting && !isValidStyle(value)) {
        // Leaves the caller a style that evaluateStyle accepts, even though the packet has failed.
        value = STYLE_BEZIER;
        packet.fail();
    }
}

void BezierPath::append(BezierSegment* segment)
{
    segments.addChild(segment);
    length += segment->length;
}

// A segment needs two ends, so the first point is only remembered and adds no length. The second
// point makes the first segment, and later ones continue from the last segment's end: four points
// make three segments.
void BezierPath::addPoint(const Vec3& point, const Vec3& tangent)
{
    if (const BezierSegment* last = lastSegment()) {
        append(new BezierSegment(last->p1, last->t1, point, tangent));
    } else if (bFirstPointPending) {
        append(new BezierSegment(firstPoint, firstTangent, point, tangent));
        bFirstPointPending = false;
    } else {
        firstPoint = point;
        firstTangent = tangent;
        bFirstPointPending = true;
    }
}

void BezierPath::close()
{
    // Checked first because the next line reads the first segment; a path with just a pending
    // point does not qualify.
    checkNotEmpty("BezierPath::close");
    addPoint(firstSegment()->p0, firstSegment()->t0);
    bLooping = true;
}

void BezierPath::clear()
{
    segments.deleteAllChildren();
    length = 0;
    bLooping = false;
    bFirstPointPending = false;
}

void BezierPath::checkNotEmpty(const char* function) const
{
    if (isEmpty())
        assertionFailed(u"Assertion failed.", "!segments.isEmpty()", function, __FILE__, __LINE__);
}

// Walks the segments, adding up lengths until the sum passes the distance. With segments of 100
// and 50, a distance of 120 stops at the sum 150 and gives t = 1 - 30 / 50 = 0.4 in the second.
const BezierSegment* BezierPath::segmentAtDistance(float distance, float& t) const
{
    const float d = bLooping ? std::fmod(distance, length) : std::clamp(distance, 0.0f, length);
    float sum = 0;
    for (BasicLink* link = segments.firstChild; link; link = link->next) {
        auto* segment = static_cast<const BezierSegment*>(link);
        sum += segment->length;
        if (d < sum) {
            t = 1 - (sum - d) / segment->length;
            return segment;
        }
    }
    // Reached when the distance equals the full length of an open path, or when a received length
    // exceeds the sum of the segments.
    t = 1;
    return lastSegment();
}

Vec3 BezierPath::evaluate(float distance, float* heading, bool bExtrapolateEnd, bool bExtrapolateStart) const
{
    checkNotEmpty("BezierPath::evaluate");
    // Tested before any wrapping or clamping, so past the end the path goes on straight along its
    // last heading, even when it loops.
    if (bExtrapolateEnd && distance > length) {
        const float h = lastSegment()->headings[BezierSegment::SAMPLES - 1];
        if (heading)
            *heading = h;
        return lastSegment()->p1 + Vec3(std::cos(h), std::sin(h), 0) * (distance - length);
    }
    if (bExtrapolateStart && distance < 0) {
        const float h = firstSegment()->headings[0];
        if (heading)
            *heading = h;
        // The distance is negative here, so -10 lands ten units behind the first point.
        return firstSegment()->p0 + Vec3(std::cos(h), std::sin(h), 0) * distance;
    }
    float t = 0;
    const BezierSegment* segment = segmentAtDistance(distance, t);
    if (heading)
        *heading = segment->headingAt(t);
    return segment->pointAt(t);
}

Vec3 BezierPath::chordPoint(float distance, const char* function, const BezierSegment*& segment, float& t) const
{
    checkNotEmpty(function);
    segment = segmentAtDistance(distance, t);
    // The parameter comes from the curve's length but is applied to the chord, so the point still
    // covers the whole chord from p0 to p1, only at a lower speed where the curve is longer.
    return segment->p0 + (segment->p1 - segment->p0) * t;
}

Vec3 BezierPath::evaluateLinear(float distance, float* heading) const
{
    const BezierSegment* segment = nullptr;
    float t = 0;
    const Vec3 point = chordPoint(distance, "BezierPath::evaluateLinear", segment, t);
    if (heading)
        *heading = segment->chordHeading();
    return point;
}

Vec3 BezierPath::evaluateMixed(float distance, float* heading) const
{
    const BezierSegment* segment = nullptr;
    float t = 0;
    const Vec3 point = chordPoint(distance, "BezierPath::evaluateMixed", segment, t);
    // Position follows the chord while the heading follows the curve, so direction turns gradually
    // instead of jumping at each joint.
    if (heading)
        *heading = segment->headingAt(t);
    return point;
}

Vec3 BezierPath::evaluateStyle(float distance, float* heading) const
{
    switch (style) {
    case STYLE_BEZIER: return evaluate(distance, heading, false, false);
    case STYLE_CHORDS: return evaluateLinear(distance, heading);
    case STYLE_CHORDS_BEZIER_HEADINGS: return evaluateMixed(distance, heading);
    default: OXA_FATAL(u"Should not be here.");
    }
}
