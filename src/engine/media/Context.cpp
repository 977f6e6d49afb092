/*
 * Ticks and draws one screen with its own clock and camera, and makes it the engine's current
 * screen while its contents run. A tick settles the step first, then updates the camera and the
 * pointer, and then ticks the contents with both up to date. The pre- and post-objects run outside
 * that span and so see the surrounding screen as the current one.
 */
#include "engine/media/Context.h"

#include "engine/media/Camera.h"
#include "engine/media/ContextInput.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/VertexBatch.h"
#include "engine/media/VertexBuffer.h"

#include <algorithm>

OXA_REGISTER_CLASS(Context, OxaBase);

namespace {

// Sets the engine's current screen for a block and restores the previous
// one, so that nested screens unwind in reverse order.
class CurrentContext {
public:
    explicit CurrentContext(Context* screen) : saved(OXA_MEDIA->currentContext) { OXA_MEDIA->currentContext = screen; }
    ~CurrentContext() { OXA_MEDIA->currentContext = saved; }
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;

private:
    OxaBase* saved;
};

RenderDevice& device()
{
    return OXA_MEDIA->pOxaGraphics->device();
}

void flushDrawing()
{
    VertexBatch::instance().flush(device());
}

void drawRect(const float rect[4], uint32_t argb, int type, std::initializer_list<int> corners)
{
    // Corner k: bit 0 picks x1 over x0, bit 1 y1 over y0.
    VertexBuffer buffer(int(corners.size()));
    int i = 0;
    // Corner 1, for example, is x1, y0, taken from rect[2] and rect[1].
    for (const int k : corners)
        buffer[i++] = {rect[(k & 1) ? 2 : 0], rect[(k & 2) ? 3 : 1], 0, argb, 0, 0};
    VertexBatch::instance().setWorld(Matrix::identity());
    buffer.draw(nullptr, type, 0, -1);
}

}  // namespace

// The camera reads the virtual screen size from the graphics device as it is built, so the device
// must exist before any screen does.
Context::Context() : camera(new Camera) {}

Context::~Context()
{
    delete camera;
}

void Context::tick(double callerTime, double callerStep)
{
    // The pre-object gets the clock as the last tick left it; the post-object gets the values
    // computed below.
    if (preObject)
        preObject->tick(time, dt);
    // Must be read before CurrentContext puts this screen in its place.
    const auto* outer = static_cast<const Context*>(OXA_MEDIA->currentContext);
    const bool bCallerClock = bGameClock || (outer && outer->bGameClock);
    {
        const CurrentContext current(this);
        if (bCallerClock) {
            dt = callerStep;
            time = callerTime;
        } else {
            // The cap applies before the scale: a 2 second frame with a maximum step of 0.5 and a
            // time scale of 0.5 advances the screen by 0.25.
            dt = std::min(OXA_MEDIA->getFrameDelta(), OXA_MEDIA->maxTimeStep) * timeScale;
            time += dt;
        }
        // The contents still tick in the frame that passes the limit; only the flag is set here.
        if (timeLimit != 0 && time > timeLimit)
            bFinished = true;
        if (camera) {
            camera->tick(time, dt);
            updateMousePosition();
        }
        tickContents(time, dt);
        // Runs after the contents, so a moving camera can react to what they did in this frame.
        if (camera)
            camera->postTick(time, dt);
    }
    if (postObject)
        postObject->tick(time, dt);
}

void Context::render()
{
    if (preObject)
        preObject->render();
    // The view of the screen this one is drawn inside, put back afterwards.
    const Context* outer = static_cast<const Context*>(OXA_MEDIA->currentContext);
    {
        const CurrentContext current(this);
        RenderDevice& renderDevice = device();
        // Vertices batched so far belong to the outer view, so they must go out before this screen
        // clears and sets its camera. The flush after the contents does the same before the outer
        // view returns.
        flushDrawing();
        if (clearColour != 0)
            renderDevice.clear(clearColour);
        if (camera)
            camera->render();
        drawContents();
        flushDrawing();
    }
    // Without an outer camera only the view is reset; the projection stays as this screen left it.
    if (outer && outer->camera)
        outer->camera->render();
    else
        device().setTransform(TransformKind::View, Matrix::identity());
    if (postObject)
        postObject->render();
}

void Context::updateMousePosition()
{
    // A second call in the same frame makes mouseDelta the change since the first call, not since
    // the last frame.
    previousMousePosition = mousePosition;
    const Camera::ViewRect view = camera->getViewRect(camera->target.z);
    // World units per pointer unit: with a virtual width of 800, a camera at z -400 gives 1 and
    // one at z -200 gives 0.5. The pointer is counted from the view's left and bottom edges.
    const float s = -camera->position.z / (float(OXA_MEDIA->pOxaGraphics->virtualWidth) / 2);
    const Vec3 pointer = ContextInput::current().pointerPosition();
    mousePosition = {view.left + pointer.x * s, view.bottom + pointer.y * s, 0};
    mouseDelta = mousePosition - previousMousePosition;
}

void Context::drawFilledRect(const float rect[4], uint32_t argb)
{
    // The strip forms the triangles 0, 1, 2 and 1, 2, 3, which share a diagonal and fill the
    // rectangle.
    drawRect(rect, argb, VertexBuffer::TRIANGLE_STRIP, {0, 1, 2, 3});
}

void Context::drawRectOutline(const float rect[4], uint32_t argb)
{
    // Corner 3 comes before corner 2 so that the line follows the edges instead of crossing the
    // middle, and the repeated 0 closes it.
    drawRect(rect, argb, VertexBuffer::LINE_STRIP, {0, 1, 3, 2, 0});
}
