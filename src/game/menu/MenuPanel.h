#pragma once

#include "engine/media/Renderable.h"

#include <string>

// The framed backdrop with a title on which message boxes and several
// screens stand.
class MenuPanel : public Renderable {
public:
    // The alternate frame is the darker one.
    MenuPanel(const Vec3& position, float width, float height, bool bAlternate, std::u16string title);

    void render() override;

    std::u16string title;
};
