#pragma once

#include "game/records/HttpRequest.h"

#include <chrono>
#include <thread>

// Polls the request as a screen does, until it has ended; a generous cap
// keeps a hung request from hanging the test.
inline HttpRequest::State waitForEnd(const HttpRequest& request)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (request.getState() == HttpRequest::RUNNING && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return request.getState();
}
