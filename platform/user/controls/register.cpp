// Registers the standard control classes as system classes of the layer.
#include "platform/layer.h"
#include "platform/user/controls/controls.h"

namespace layer {

void RegisterControlClasses()
{
    static const struct {
        const char *name;
        WNDPROC procedure;
    } kClasses[] = {
        {"BUTTON", controls::ButtonProc},
        {"STATIC", controls::StaticProc},
        {"LISTBOX", controls::ListBoxProc},
        {"ComboLBox", controls::ListBoxProc},  // a combo box's dropped list, by its system class
        {"COMBOBOX", controls::ComboBoxProc},
        {PROGRESS_CLASSA, controls::ProgressBarProc},
        {"EDIT", controls::EditProc},
    };
    for (const auto &entry : kClasses) {
        WNDCLASSA windowClass{};
        // List boxes tell a double click from two clicks.
        windowClass.style = CS_HREDRAW | CS_VREDRAW | (entry.procedure == controls::ListBoxProc ? CS_DBLCLKS : 0);
        windowClass.lpfnWndProc = entry.procedure;
        windowClass.cbWndExtra = controls::kStateBytes;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = entry.name;
        RegisterClassA(&windowClass);
    }
}

}  // namespace layer
