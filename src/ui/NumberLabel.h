#pragma once
// A label whose text is made from one number every fixed step: the text is formatted again
// only when the number or the language changed, or when something else wrote the label,
// so a settled screen allocates nothing for it.

#include <cstring>
#include <string>

#include "platform/Services.h"
#include "platform/Widgets.h"

namespace vantorum {

class NumberLabel {
  public:
    /// Writes `label`'s text (may be null) with write(text), given the text emptied, unless
    /// the last text it was given still stands for the same `value` (compared bit for bit)
    /// in the same language. Written in place, the text keeps its room.
    template <class Format>
    void set(TextLabel* label, double value, const Platform& p, Format&& format) {
        if (label == nullptr) return;
        const std::string language = p.language();
        if (kept_ && std::memcmp(&value, &value_, sizeof value) == 0 && language == language_ &&
            label->text == written_)
            return;
        label->text.clear();
        format(label->text);
        written_ = label->text;
        value_ = value;
        language_ = language;
        kept_ = true;
    }

  private:
    bool kept_ = false;
    double value_ = 0.0;
    std::string language_;
    std::string written_;
};

}  // namespace vantorum
