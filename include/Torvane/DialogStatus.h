/// \file
/// How a dialog ended: the status that every dialog of Dialogs.h,
/// LineInput.h and ProgressGauge.h gives with its result.
///
/// A script's exit status follows from it: DS_Chosen is 0; DS_No,
/// DS_Cancelled, DS_TimedOut and DS_InputEnded are 1 (declined); DS_Failed
/// is 4 (failed).
#pragma once

namespace Torvane {
namespace ConsoleTools {

/// How a dialog ended.
enum TDialogStatus : int {
    DS_Chosen = 0,  ///< an entry chosen, the answer yes, a line entered, a gauge run to its end
    DS_No,          ///< the answer no
    DS_Cancelled,   ///< Escape
    DS_TimedOut,    ///< no key within the timeout, and no default to end with
    DS_InputEnded,  ///< standard input ended before an answer
    DS_Failed,      ///< the dialog cannot run: nothing in it can be chosen
};

} // namespace ConsoleTools
} // namespace Torvane
