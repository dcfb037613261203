/*
 * Builds download operations that share one session and the current serializer; queueing them is
 * left to the caller.
 */
#include "platform/net/image_request_operation_manager.h"

namespace net {

ImageRequestOperationManager::ImageRequestOperationManager(URLSessionConfiguration configuration)
    : serializer_(ImageResponseSerializer::defaultSerializer()), session_(URLSession::create(std::move(configuration)))
{
}

void ImageRequestOperationManager::setResponseSerializer(std::shared_ptr<ImageResponseSerializer> serializer)
{
    // Null brings back the default. Operations made earlier keep the serializer they were given,
    // since each holds its own pointer.
    serializer_ = serializer ? std::move(serializer) : ImageResponseSerializer::defaultSerializer();
}

std::shared_ptr<ImageRequestOperation> ImageRequestOperationManager::imageRequestOperationWithRequest(
    URLRequest request, ImageRequestOperation::Success success, ImageRequestOperation::Failure failure)
{
    return std::make_shared<ImageRequestOperation>(std::move(request), session_, serializer_, std::move(success),
                                                   std::move(failure));
}

void ImageRequestOperationManager::cancelAllOperations()
{
    // The queue comes first, so its operations are told to stop before their tasks are cut off.
    queue_.cancelAllOperations();
    session_->invalidateAndCancel();
}

}  // namespace net
