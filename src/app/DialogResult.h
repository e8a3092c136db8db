#pragma once
// What a dialog hands back to the screen that opened it. A dialog reports
// with CommonBasisScene::ReportToOpener(result); the opener receives it in
// CommonBasisScene::OnSonResult(code, result), where code is the son kind it
// opened the dialog with. The low-level hook under them, SceneEvent::
// IEventWork(int, char*), carries a pointer to this record.
//
// The record is the pick dialogs' result: whether the player confirmed (1)
// or cancelled (0), then the dialog's 32-bit values in the order the dialog
// documents. A dialog that returns a text (a typed name, say) puts it in
// `text`. Reads past the values give a default instead of running off.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DialogResult {
    bool confirmed = false;
    std::vector<std::int32_t> values;
    std::string text;

    static DialogResult Confirm(std::vector<std::int32_t> values = {}) { return {true, std::move(values), {}}; }
    static DialogResult Cancel() { return {}; }

    // The value at `index`, or `fallback` when the dialog gave fewer.
    std::int32_t Value(std::size_t index, std::int32_t fallback = 0) const {
        return index < values.size() ? values[index] : fallback;
    }

    // The record as the raw hook carries it, and back. Only a pointer made by
    // ToRaw is ever read back; a null pointer reads as a cancel.
    char* ToRaw() const { return reinterpret_cast<char*>(const_cast<DialogResult*>(this)); }
    static const DialogResult& FromRaw(const char* data) {
        static const DialogResult kCancelled;
        return data ? *reinterpret_cast<const DialogResult*>(data) : kCancelled;
    }
};
