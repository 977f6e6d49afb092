#pragma once

#include "engine/media/Context.h"

#include <functional>
#include <string>
#include <vector>

class OxaBase;
class ProgressBar;
class Texture;

// The first screen of the game: it loads every resource in small numbered
// steps, as many in a frame as fit in a quarter of a second, so that the
// window keeps answering and the progress bar moves. Each resource becomes a
// child of the game's resource owner and is registered by name.
class Loader : public Context {
public:
    using Step = std::function<void(Loader&)>;

    // The work of one frame, measured on the engine's physical clock; the
    // step begun last may run past it.
    static constexpr double FRAME_BUDGET = 0.25;

    // The game's steps.
    Loader();
    // The given steps, in order.
    explicit Loader(std::vector<Step> steps);

    void tickContents(double time, double dt) override;
    // With countOnly, the number of steps. Otherwise runs the step after the
    // last one begun and returns its number (from 1); after the last step,
    // does nothing and returns the count.
    int loadStuff(bool countOnly);

    // The resource becomes the last child of the game's resource owner and
    // is registered under the name.
    static void addResource(OxaBase* resource, const std::u16string& name);
    // Also registers each frame of the texture as "name:index".
    static void addTexture(Texture* texture, const std::u16string& name);
    // Registers the texture under the name and each of its frames as
    // "name:index", leaving it with its owner.
    static void nameTexture(Texture* texture, const std::u16string& name);
    // Loads and registers the glyph pages of one font for a code page (empty:
    // the current language's), falling back to the Latin pages.
    static void fontRes(const std::u16string& textureBase, const std::u16string& prefix,
                        const std::u16string& fileBase, const std::u16string& codePage);
    // A sound group of the sounds registered as the base name and 1, 2, ...
    // up to the first number missing; at least one must be there.
    static void soundGroupRes(const std::u16string& groupName, const std::u16string& memberBase,
                              double minInterval);
    // The same group, a child of the owner.
    static void soundGroupRes(OxaBase& owner, const std::u16string& groupName, const std::u16string& memberBase,
                              double minInterval);

    ProgressBar* progressBar = nullptr;
    int total = 0;
    // Ends the frame's work after the next step: set for the first frame,
    // for the first frame after a screen pushed by a step was closed, and by
    // steps that need the frame to end.
    bool bOneStep = true;
    // The number of the last step begun.
    int stepCounter = 0;

private:
    bool isOnTop() const;

    std::vector<Step> steps;
};
