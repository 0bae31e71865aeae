#pragma once

// The kinds of grid cells. Text cells keep the code 1 and drop-down cells the code 8: those are
// the numbers the input-method switching of the screens tests for.
enum class SpreadCellType : int {
    Date = 0,
    Edit = 1,        // text
    Float = 2,       // number
    StaticText = 3,  // text the user cannot change
    Button = 4,
    Picture = 5,
    CheckBox = 6,
    ComboBox = 8,    // drop-down list
};
