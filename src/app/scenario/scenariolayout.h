#pragma once

// What the scenario window shows, as tables: its pages, the groups on each
// page, and in each group the fields (the control comes from the field's
// definition), rows of five case values, radio button sets, buttons and
// texts. The window builds itself from these in one loop.

#include <initializer_list>
#include <vector>

namespace zelkor::app::scenariolayout {

enum class It {
    Field,  // a: field, b: caption; optional button beside it
    Series, // a: base field name (five fields a1..a5), b: caption
    Radio,  // a: radio set key
    Button, // a: object name, b: caption
    Text,   // a: text
    Bypass, // the "Bypass Method" list (not data-aware)
    List,   // a: field, b: caption, button: the items, comma-separated (a drop-down list)
};

struct Item {
    It kind;
    const char* a;
    const char* b = "";
    const char* button = nullptr; // object name of a button beside a field
    const char* buttonCaption = nullptr;
};

struct Group {
    const char* title;
    int column;            // 0, 1 or 2
    bool measured = false; // shown for analysis scenarios only
    std::vector<Item> items;
};

struct Page {
    const char* name;    // tsdef ...
    const char* caption; // tab caption
    char letter;         // deftab letter
    std::vector<Group> groups;
};

struct RadioButtonDef {
    const char* name;
    const char* caption;
    const char* value; // stored value; "T"/"F" for a Boolean field
};

struct RadioDef {
    const char* key;
    const char* title;
    const char* field; // "" when the set writes more than one field
    std::vector<RadioButtonDef> buttons;
};

// The colour key the definition page states: compulsory fields and the data
// sets of compulsory buttons are red, optional fields and data of that page
// blue, and buttons that define optional details beside a check box green.
enum class Need { Plain, Compulsory, Optional, Detail };
// Of a field's caption (check: the field is a check box) on page p.
Need fieldNeed(int p, const char* field);
// Of a button; beside: the field it stands beside (nullptr when alone),
// check: that field is a check box.
Need buttonNeed(int p, const char* button, const char* beside, bool check);

const std::vector<Page>& pages();
const std::vector<RadioDef>& radios();
const RadioDef* radio(const char* key);

} // namespace zelkor::app::scenariolayout
