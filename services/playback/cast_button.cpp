#include "services/playback/cast_button.h"

#include "services/playback/cast_artwork.h"
#include "services/app/player_theme.h"

namespace ovl {

OVLCastButton::OVLCastButton() { configure(); }

OVLCastButton::OVLCastButton(const ui::Rect& frame)
{
    setFrame(frame);
    configure();
}

void OVLCastButton::configure()
{
    castOff_ = castArtworkImage("cast_off");
    castOn_ = castArtworkImage("cast_on");
    castConnecting_ = {castArtworkImage("cast_on0"), castArtworkImage("cast_on1"), castArtworkImage("cast_on2"),
                       castArtworkImage("cast_on1")};
    imageView()->setAnimationImages(castConnecting_);
    imageView()->setAnimationDuration(kConnectingAnimationDuration);
    // The picture's place in the layout while nothing else is shown yet.
    setImage(castOff_);
    status_ = 0;
    setHidden(true);
    imageView()->stopAnimating();
}

void OVLCastButton::tintWithCastButtonColor()
{
    setTintColor(ovlVideoCastButtonColor());
    // The image view may have joined the button while it was being made,
    // before it could be the view's superview: it takes the tint itself.
    imageView()->setTintColor(ovlVideoCastButtonColor());
}

void OVLCastButton::setStatus(unsigned status)
{
    if (status == status_) return;
    status_ = status;
    switch (status) {
    case 0:
        imageView()->stopAnimating();
        setHidden(true);
        break;
    case 1:
        setHidden(false);
        imageView()->stopAnimating();
        setImage(castOff_);
        tintWithCastButtonColor();
        break;
    case 2:
        setHidden(false);
        imageView()->startAnimating();
        tintWithCastButtonColor();
        break;
    case 3:
        setHidden(false);
        imageView()->stopAnimating();
        setImage(castOn_);
        tintWithCastButtonColor();
        break;
    default:
        break;
    }
}

}  // namespace ovl
