// What a box's line field takes from a key, where the boxes' programs differ.
#pragma once

#include "LineEditor.h"
#include "Torvane/Boxes.h"
#include "Torvane/Keys.h"

namespace Torvane {
namespace ConsoleTools {

// The key as the field's editor gets it: with DeleteAtEndErases, Delete with
// nothing after the cursor is Backspace, as in dialog's fields.
inline CKey fieldKey(const CKey& key, const CBoxOptions& options, const CLineEditor& editor)
{
    if (!options.DeleteAtEndErases || key.Code != KC_Delete || editor.Cursor() < editor.Length()) {
        return key;
    }
    CKey erasing = key;
    erasing.Code = KC_Backspace;
    return erasing;
}

} // namespace ConsoleTools
} // namespace Torvane
