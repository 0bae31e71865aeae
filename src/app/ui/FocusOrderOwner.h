#pragma once

#include "app/ui/clsFocus.h"

// A window that walks its fields with Enter: screens and dialogs.
class FocusOrderOwner {
public:
    virtual ~FocusOrderOwner() = default;
    virtual clsFocus &FocusOrder() = 0;
};
