#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace ui {

enum class ProgressHUDMaskType { None, Clear, Black, Gradient };
enum class ProgressHUDState { Hidden, Busy, Success, Error };

// The process-wide progress indicator: a box in the middle of the key
// window with a status text, busy until dismissed, or showing success or
// an error that dismisses itself after a time that grows with the text.
// Any mask but None blocks touches to the screen beneath.
class ProgressHUD {
public:
    static ProgressHUD& shared();
    static void resetShared();

    void show() { showWithStatus({}); }
    void showWithStatus(const std::string& status, ProgressHUDMaskType mask = ProgressHUDMaskType::None);
    void showSuccessWithStatus(const std::string& status, ProgressHUDMaskType mask = ProgressHUDMaskType::None);
    void showErrorWithStatus(const std::string& status, ProgressHUDMaskType mask = ProgressHUDMaskType::None);
    void dismiss();

    bool isVisible() const { return state_ != ProgressHUDState::Hidden; }
    ProgressHUDState state() const { return state_; }
    const std::string& status() const { return status_; }
    ProgressHUDMaskType maskType() const { return mask_; }
    // How long a success or error stays: 0.5 s plus 0.06 s a character, at least 1.5 s.
    static double displayDuration(const std::string& status);

    void setBackgroundColor(const Color& color);
    void setForegroundColor(const Color& color);
    void setFont(const Font& font);

private:
    void present(ProgressHUDState state, const std::string& status, ProgressHUDMaskType mask);
    void build();

    ProgressHUDState state_ = ProgressHUDState::Hidden;
    std::string status_;
    ProgressHUDMaskType mask_ = ProgressHUDMaskType::None;
    ViewRef overlay_;
    ViewRef box_;
    std::shared_ptr<Label> label_;
    Color background_ = Color::white(1, 0.9);
    Color foreground_ = Color::black();
    std::optional<Font> font_;
    std::uint64_t generation_ = 0;
};

}  // namespace ui
