#pragma once
// What an on/off control tells assistive technologies: it is a check box whose value is 1 or 0,
// the value can be set, and it can be pressed. A widget that inherits this answers that way.

class AccessibleToggle {
public:
    virtual ~AccessibleToggle() = default;

    virtual bool accessibleIsOn() const = 0;
    // A change asked for through assistive technology; the control decides whether it acts.
    virtual void accessibleSetOn(bool on) = 0;
    virtual void accessiblePress() = 0;

    // Makes every widget that inherits this class answer as a check box; once is enough.
    static void installAccessibility();
};
