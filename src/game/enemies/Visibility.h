#pragma once

class GameObject;

// Whether the object can be seen from the current camera now. The test runs
// at most once per engine frame; a hidden object keeps the answer it had.
bool isVisibleNow(GameObject& object);
