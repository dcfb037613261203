/*
 * Combines the theme's fonts and colours into text attributes for body texts, titles and the
 * navigation bar. Each call builds a new value, so a caller may change its copy without affecting
 * other texts. The show page's body style starts from the default one and inherits its later
 * changes.
 */
#include "phone/shell/theme_attributes.h"

#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"

namespace ovl {

ui::TextAttributes ovlDefaultBodyTextAttributes()
{
    ui::TextAttributes attributes;
    attributes.font = ovlAboutTextFont();
    attributes.foregroundColor = ovlDescriptionColor();
    ui::ParagraphStyle paragraph;
    paragraph.lineSpacing = 3;
    attributes.paragraphStyle = paragraph;
    return attributes;
}

ui::TextAttributes ovlShowInfoBodyTextAttributes()
{
    ui::TextAttributes attributes = ovlDefaultBodyTextAttributes();
    // Starts from the default paragraph, which must be set, to keep its line spacing of 3; a new
    // ParagraphStyle would lose it.
    ui::ParagraphStyle paragraph = *attributes.paragraphStyle;
    paragraph.lineBreakMode = ui::LineBreakMode::TruncatingTail;
    attributes.paragraphStyle = paragraph;
    attributes.font = ovlLargeVideoDescriptionFont();
    attributes.foregroundColor = ovlDescriptionColor();
    return attributes;
}

ui::TextAttributes ovlQuickPicksCellTitleAttributes()
{
    ui::TextAttributes attributes;
    attributes.font = ovlLargeVideoTitleFont();
    attributes.foregroundColor = ovlTitleColor();
    ui::ParagraphStyle paragraph;
    paragraph.alignment = ui::TextAlignment::Left;
    paragraph.lineBreakMode = ui::LineBreakMode::WordWrapping;
    attributes.paragraphStyle = paragraph;
    return attributes;
}

ui::TextAttributes ovlNavigationBarTitleAttributes()
{
    ui::TextAttributes attributes;
    attributes.font = ovlVideoCollectionViewHeaderFont();
    attributes.foregroundColor = ovlTitleColor();
    // Negative kerning moves the letters closer together.
    attributes.kerning = -1.0;
    return attributes;
}

ui::TextAttributes ovlTodayShowDescriptionPrefaceAttributes()
{
    ui::TextAttributes attributes;
    attributes.font = ui::Font::boldSystemFont(16);
    attributes.foregroundColor = ovlTitleColor();
    return attributes;
}

// Same size and colour as the preface, only not bold, so the two can run on in one text.
ui::TextAttributes ovlTodayShowDescriptionAttributes()
{
    ui::TextAttributes attributes;
    attributes.font = ui::Font::systemFont(16);
    attributes.foregroundColor = ovlTitleColor();
    return attributes;
}

}  // namespace ovl
