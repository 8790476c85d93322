// The item list shared by the list box and the combo box.
#include "platform/user/controls/controls.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace layer::controls {

namespace {

// A null string pointer would crash the real control; here it stands for an empty item.
std::string TextOf(const char *text) { return text ? text : ""; }

}  // namespace

bool HasItem(const ItemList &list, int index) { return index >= 0 && index < static_cast<int>(list.items.size()); }

int AddItem(ItemList &list, const char *text, bool sorted)
{
    std::string item = TextOf(text);
    auto at = list.items.end();
    if (sorted) {
        at = std::upper_bound(
            list.items.begin(), list.items.end(), item,
            [](const std::string &a, const std::string &b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    }
    return InsertItem(list, static_cast<int>(at - list.items.begin()), item.c_str());
}

int InsertItem(ItemList &list, int index, const char *text)
{
    int count = static_cast<int>(list.items.size());
    if (index == -1) index = count;
    if (index < 0 || index > count) return -1;
    list.items.insert(list.items.begin() + index, TextOf(text));
    // The selection stays with the item it was on.
    if (list.selection >= index) ++list.selection;
    return index;
}

int DeleteItem(ItemList &list, int index)
{
    if (!HasItem(list, index)) return -1;
    list.items.erase(list.items.begin() + index);
    if (list.selection == index)
        list.selection = -1;
    else if (list.selection > index)
        --list.selection;
    return static_cast<int>(list.items.size());
}

int SelectItem(ItemList &list, int index)
{
    if (index == -1) {
        list.selection = -1;
        return -1;
    }
    if (!HasItem(list, index)) return -1;
    list.selection = index;
    return index;
}

int ItemTextLength(const ItemList &list, int index)
{
    if (!HasItem(list, index)) return -1;
    return static_cast<int>(list.items[index].size());
}

int CopyItemText(const ItemList &list, int index, char *buffer)
{
    if (!HasItem(list, index) || !buffer) return -1;
    const std::string &item = list.items[index];
    std::memcpy(buffer, item.c_str(), item.size() + 1);
    return static_cast<int>(item.size());
}

}  // namespace layer::controls
