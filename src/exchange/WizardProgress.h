#pragma once

#include <QString>

// What a wizard's run sees of its window: the progress bar, the message under it, and whether
// the user has broken off. Core routines report through it without knowing any widget.
class WizardProgress {
public:
    virtual ~WizardProgress() = default;

    // The bar runs from 0 to itemCount and starts at 0.
    virtual void Begin(int itemCount) = 0;
    // One item further; a non-empty text replaces the message.
    virtual void Step(const QString &text) = 0;
    // True when the user pressed the break button and confirmed; the run then ends its loop.
    // Call once before each item.
    virtual bool Breaking() = 0;
};
