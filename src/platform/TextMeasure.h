#pragma once
// How wide a text is drawn: the front ends and the sim hand the game their font's measure
// (Platform::textMeasure), so what the game sizes around a text fits the text as drawn.
// Without one (a bare headless run) an estimate serves that errs on the wide side.

#include <functional>
#include <string_view>
#include <utility>

namespace vantorum {

class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    /// Width in pixels of the widest line of `utf8` (lines split at '\n') at the em size
    /// `sizePx`, in the bold face or the regular one. 0 when the font cannot measure it.
    virtual float width(std::string_view utf8, float sizePx, bool bold) const = 0;
};

/// The estimate: a generous advance per code point, wider in bold.
class EstimatedTextMeasure : public TextMeasure {
  public:
    float width(std::string_view utf8, float sizePx, bool bold) const override;
};

/// A measure by a function: a front end's font behind its renderer.
class FunctionTextMeasure : public TextMeasure {
  public:
    using Width = std::function<float(std::string_view, float, bool)>;
    explicit FunctionTextMeasure(Width width) : width_(std::move(width)) {}
    float width(std::string_view utf8, float sizePx, bool bold) const override {
        return width_ ? width_(utf8, sizePx, bold) : 0.0f;
    }

  private:
    Width width_;
};

/// `measure`'s width of the text, or the estimate's where there is no measure or it has no
/// answer.
float textWidth(const TextMeasure* measure, std::string_view utf8, float sizePx, bool bold);

}  // namespace vantorum
