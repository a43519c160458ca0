#pragma once
// The share panel's button tags and the service each one names.

#include "Sharing.h"

#include <QString>

enum ShareTag : int {
    ShareByMail = 0,
    ShareByMessage = 1,
    ShareToNearbyDevice = 2,
    ShareOnFacebook = 3,
    ShareOnTwitter = 4,
    ShareOnFlickr = 5,
    ShareWithMoreServices = 6,  // the picker of the desktop's services
};

// The service of tags 0 to 5; empty for the picker and unknown tags.
inline QString sharingServiceForTag(int tag)
{
    switch (tag) {
    case ShareByMail: return Sharing::composeEmailService;
    case ShareByMessage: return Sharing::composeMessageService;
    case ShareToNearbyDevice: return Sharing::sendToNearbyDeviceService;
    case ShareOnFacebook: return Sharing::postOnFacebookService;
    case ShareOnTwitter: return Sharing::postOnTwitterService;
    case ShareOnFlickr: return Sharing::postImageOnFlickrService;
    default: return {};
    }
}

// Whether the button of the tag can do anything on this desktop.
inline bool isShareTagAvailable(int tag)
{
    if (tag == ShareWithMoreServices)
        return !Sharing::availableServices().isEmpty();
    const QString service = sharingServiceForTag(tag);
    return !service.isEmpty() && Sharing::isServiceAvailable(service);
}
