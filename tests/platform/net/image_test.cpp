/*
 * Tests pictures from raw bytes to delivered result: decoding and its pixel limit, the cache
 * bounded by cost, and the manager that downloads and decodes. Helpers build the input in memory,
 * including small files that declare huge dimensions. The request fixture serves good, missing,
 * mistyped, corrupt and stalled pictures from a loopback server, and enqueue collects each result
 * in an Outcome while the test runs the main loop. Handlers and decoding work on other threads, so
 * what they share with the test is atomic or guarded by a mutex.
 */
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <zlib.h>

#include "platform/foundation/run_loop.h"
#include "platform/net/image.h"
#include "platform/net/image_cache.h"
#include "platform/net/image_request_operation_manager.h"
#include "platform/net/url_error.h"
#include "tests/platform/foundation/declared_gif.h"
#include "tests/platform/net/loopback_server.h"

namespace {

using net::Image;
using net::ImageCache;
using net::ImageRef;
using net::URLErrorCode;
using net::testing::LoopbackServer;

// A 2 × 2 PNG: top row red, green; bottom row blue, half-transparent white.
std::string twoByTwoPNG()
{
    FreeImage_Initialise();
    // 32 bits per pixel, so that the alpha value of 128 has a channel to live in.
    FIBITMAP* bitmap = FreeImage_Allocate(2, 2, 32);
    const BYTE pixels[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
    for (int y = 0; y < 2; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, 1 - y);  // FreeImage rows are bottom-up
        for (int x = 0; x < 2; ++x) {
            const BYTE* p = pixels[y * 2 + x];
            // FreeImage's channel order depends on the platform; the FI_RGBA constants give the
            // right byte offset within the four.
            line[4 * x + FI_RGBA_RED] = p[0];
            line[4 * x + FI_RGBA_GREEN] = p[1];
            line[4 * x + FI_RGBA_BLUE] = p[2];
            line[4 * x + FI_RGBA_ALPHA] = p[3];
        }
    }
    FIMEMORY* memory = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(FIF_PNG, bitmap, memory, 0);
    BYTE* data = nullptr;
    DWORD size = 0;
    // The returned pointer refers to the stream's own buffer, so the bytes are copied into the
    // string before FreeImage_CloseMemory frees it.
    FreeImage_AcquireMemory(memory, &data, &size);
    std::string png(reinterpret_cast<char*>(data), size);
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    return png;
}

// Builds an image whose two buffers add up to the given size: 100 gives 4 bytes of pixels and 96
// of data. The size must be at least 4, since the unsigned subtraction would wrap below that.
ImageRef imageOfBytes(std::size_t bytes)
{
    return std::make_shared<Image>(1, 1, std::vector<std::uint8_t>(4), std::vector<std::uint8_t>(bytes - 4));
}

TEST(ImageTest, DecodesPixelsTopDownAsRGBA)
{
    const std::string png = twoByTwoPNG();
    auto image = Image::fromData(std::vector<std::uint8_t>(png.begin(), png.end()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 2);
    EXPECT_EQ(image->height(), 2);
    EXPECT_EQ(image->pixel(0, 0), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(image->pixel(1, 0), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(image->pixel(0, 1), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(image->pixel(1, 1), (std::array<std::uint8_t, 4>{255, 255, 255, 128}));
    // The image keeps the encoded bytes beside the decoded pixels.
    EXPECT_EQ(image->data().size(), png.size());
    EXPECT_FALSE(Image::fromData({}));
    EXPECT_FALSE(Image::fromData({'<', 'h', 't', 'm', 'l', '>'}));
    // Twenty bytes are the signature (8), the length and type of the first chunk (8) and the width
    // (4), so the file ends in the middle of its header.
    EXPECT_FALSE(Image::fromData(std::vector<std::uint8_t>(png.begin(), png.begin() + 20)));
}

// A one-bit grey PNG of width × height, all black: a few kilobytes that
// declare any number of pixels.
std::vector<std::uint8_t> blackPNG(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // PNG integers have their most significant byte first: 4096 is written as 0, 0, 16, 0.
    auto bigEndian = [](std::vector<std::uint8_t>& out, std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
    };
    // Appends one chunk: length, type, data, checksum. The length counts the data alone, but the
    // CRC covers the type as well, which is why the two are joined in body first.
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        bigEndian(png, std::uint32_t(data.size()));
        std::vector<std::uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        png.insert(png.end(), body.begin(), body.end());
        bigEndian(png, std::uint32_t(::crc32(0, body.data(), uInt(body.size()))));
    };
    std::vector<std::uint8_t> header;
    bigEndian(header, width);
    bigEndian(header, height);
    header.insert(header.end(), {1, 0, 0, 0, 0});  // one bit, grey, deflate, no filter, not interlaced
    chunk("IHDR", header);
    // Each row is one filter byte plus its pixels at eight to a byte, rounded up: a width of 4096
    // takes 512 + 1 = 513 bytes. Zeros mean both "no filter" and black.
    std::vector<std::uint8_t> raw(std::size_t((width + 7) / 8 + 1) * height, 0);
    // compressBound gives the worst case to allocate; compress2 then overwrites size with the
    // length really used, and the buffer is cut to it.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> packed(size);
    ::compress2(packed.data(), &size, raw.data(), uLong(raw.size()), 1);
    packed.resize(size);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return png;
}

TEST(ImageTest, APictureBeyondThePixelLimitIsRefusedBeforeDecoding)
{
    // 4096 × 4096 is 16,777,216 pixels and must still pass; one more column makes 16,781,312 and
    // must not.
    auto fits = Image::fromData(blackPNG(4096, 4096));
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->width(), 4096);
    EXPECT_EQ(fits->pixel(4095, 4095), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
    EXPECT_FALSE(Image::fromData(blackPNG(4097, 4096)));
    // 400 million pixels, about 50 MB of raw rows, yet under 1 MiB once packed: the size of the
    // file says nothing about the memory needed to decode it.
    const auto huge = blackPNG(20000, 20000);
    EXPECT_LT(huge.size(), 1u << 20);
    EXPECT_FALSE(Image::fromData(huge));
}

TEST(ImageCacheTest, DropsLeastRecentlyUsedImagesPastTheLimit)
{
    ImageCache cache(300);
    cache.cacheImage(imageOfBytes(100), "a");
    cache.cacheImage(imageOfBytes(100), "b");
    cache.cacheImage(imageOfBytes(100), "c");
    ASSERT_TRUE(cache.cachedImageForURL("a"));  // a is now the most recent
    // The total would be 400, so one image has to go. The lookup above moved a to the front, which
    // leaves b as the oldest.
    cache.cacheImage(imageOfBytes(100), "d");
    EXPECT_TRUE(cache.cachedImageForURL("a"));
    EXPECT_FALSE(cache.cachedImageForURL("b"));
    EXPECT_TRUE(cache.cachedImageForURL("d"));
    EXPECT_EQ(cache.totalCost(), 300u);

    cache.cacheImage(imageOfBytes(200), "a");  // replacing counts the new size only
    // With c (100), d (100) and the new a (200) the total is 400, so c, the least recently used,
    // goes and two images remain.
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_EQ(cache.totalCost(), 300u);
    // An image larger than the whole limit is not kept, and it must not push out the others on its
    // way: the total stays at 300.
    cache.cacheImage(imageOfBytes(400), "big");
    EXPECT_FALSE(cache.cachedImageForURL("big"));
    EXPECT_EQ(cache.totalCost(), 300u);
    cache.setTotalCostLimit(250);  // holds a (200) and d (100): d was used last
    EXPECT_TRUE(cache.cachedImageForURL("a"));
    // d was last touched before a was replaced, so it is the older one; dropping it leaves 200,
    // within the new limit of 250.
    EXPECT_FALSE(cache.cachedImageForURL("d"));
    EXPECT_EQ(cache.totalCost(), 200u);
    cache.removeAllImages();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.totalCost(), 0u);
}

TEST(ImageCacheTest, IsSafeFromManyThreads)
{
    ImageCache cache(50 * 100);
    std::vector<std::thread> threads;
    std::atomic<int> hits{0};
    // 120 addresses in all, more than the 50 the cache holds, so it evicts;
    // each thread cycles through 30 of them, fewer than it holds, so a thread
    // finds its own pictures again even when the threads run one by one.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                // Threads t and t + 4 share the same 30 addresses, so they contend for the same
                // entries. For example t = 5 and i = 31 give 1 + 30 × 1, "u31".
                const std::string url = "u" + std::to_string(i % 30 + 30 * (t % 4));
                // Lookup and insertion are separate calls, so two threads can both miss and both
                // store the same address. The second store must replace the first and not add its
                // cost again.
                if (cache.cachedImageForURL(url)) ++hits;
                else cache.cacheImage(imageOfBytes(100), url);
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_LE(cache.totalCost(), 5000u);
    // Every image costs exactly 100, so a total that drifted from the entries under contention
    // would show here.
    EXPECT_EQ(cache.totalCost(), cache.count() * 100);
    EXPECT_GT(hits.load(), 0);
}

// Fixture with one route for each kind of answer and a manager of its own. Outcomes are written by
// callbacks during runUntil, so a test has to keep running the main loop to see them.
class ImageRequestOperationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& s = server.server();
        s.Get("/picture.png", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            acceptHeaders.push_back(request.get_header_value("Accept"));
            response.set_content(png, "image/png");
        });
        s.Get("/missing.png", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        s.Get("/page.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html></html>", "text/html");
        });
        s.Get("/broken.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("not a picture", "image/png");
        });
        s.Get("/slow.png", [this](const httplib::Request&, httplib::Response& response) {
            // Set before the handler blocks, so a test can tell that the request is in progress
            // and not merely queued.
            slowArrived = true;
            server.waitForRelease(20);
            response.set_content(png, "image/png");
        });
        server.start();
    }
    void TearDown() override
    {
        // Cancelled operations still finish through the main loop, so the queue is drained before
        // the manager is destroyed, and the server outlives both.
        manager->cancelAllOperations();
        EXPECT_TRUE(runUntil([&] { return manager->operationQueue().operationCount() == 0; }));
        manager.reset();
        server.stop();
    }

    static bool runUntil(const std::function<bool()>& predicate)
    {
        return foundation::RunLoop::main().runUntil(predicate, 15);
    }

    struct Outcome {
        int calls = 0;
        bool onMain = false;
        ImageRef image;
        std::optional<foundation::Error> error;
    };
    // Queues a request whose callbacks write to the outcome by reference, so the outcome must live
    // until the operation has finished. Success and failure share one call counter, which exposes
    // an operation that reports twice.
    void enqueue(const std::string& path, Outcome& outcome)
    {
        net::URLRequest request(server.url(path));
        request.setValue("image/*", "Accept");
        auto record = [&outcome] {
            ++outcome.calls;
            outcome.onMain = foundation::RunLoop::isMainThread();
        };
        manager->operationQueue().addOperation(manager->imageRequestOperationWithRequest(
            request,
            [&outcome, record](const ImageRef& image) {
                record();
                outcome.image = image;
            },
            [&outcome, record](const foundation::Error& error) {
                record();
                outcome.error = error;
            }));
    }

    LoopbackServer server;
    // Built with the fixture, before the server starts; the handlers only read it afterwards.
    std::string png = twoByTwoPNG();
    std::mutex mutex;
    std::vector<std::string> acceptHeaders;
    std::atomic<bool> slowArrived{false};
    std::unique_ptr<net::ImageRequestOperationManager> manager = std::make_unique<net::ImageRequestOperationManager>();
};

TEST_F(ImageRequestOperationTest, DownloadsAndDecodesOnTheMainQueue)
{
    Outcome outcome;
    enqueue("/picture.png", outcome);
    ASSERT_TRUE(runUntil([&] { return outcome.calls > 0; }));
    ASSERT_TRUE(outcome.image);
    EXPECT_EQ(outcome.image->pixel(1, 1), (std::array<std::uint8_t, 4>{255, 255, 255, 128}));
    EXPECT_TRUE(outcome.onMain);
    // The handler appends to this list on a server thread.
    std::lock_guard lock(mutex);
    EXPECT_EQ(acceptHeaders, std::vector<std::string>{"image/*"});
}

// Records on which thread the picture was decoded.
class ThreadRecordingSerializer : public net::ImageResponseSerializer {
public:
    ImageRef imageForResponse(const net::URLResponse& response, std::vector<std::uint8_t> body,
                              foundation::Error* error) const override
    {
        decodedOnMain = foundation::RunLoop::isMainThread();
        ++calls;
        // Decoding is left to the base class, so the recorded thread is the one that does the real
        // work.
        return net::ImageResponseSerializer::imageForResponse(response, std::move(body), error);
    }
    // Starts as true so that a serializer that is never called fails the test. Both members are
    // mutable because the override is const, and atomic because a worker writes them while the
    // test reads them.
    mutable std::atomic<bool> decodedOnMain{true};
    mutable std::atomic<int> calls{0};
};

TEST_F(ImageRequestOperationTest, DecodesOnAWorkerAndDeliversOnTheMainQueue)
{
    auto serializer = std::make_shared<ThreadRecordingSerializer>();
    // Installed before the request is queued, so that its response goes through this serializer.
    manager->setResponseSerializer(serializer);
    Outcome outcome;
    enqueue("/picture.png", outcome);
    ASSERT_TRUE(runUntil([&] { return outcome.calls > 0; }));
    ASSERT_TRUE(outcome.image);
    EXPECT_EQ(serializer->calls.load(), 1);
    EXPECT_FALSE(serializer->decodedOnMain.load());
    EXPECT_TRUE(outcome.onMain);
}

TEST_F(ImageRequestOperationTest, ResponsesThatAreNoPictureFail)
{
    // The status is judged first: a 404 is a bad response whatever its body. The other two arrive
    // with 200 and fail because of their content type or their bytes.
    struct Case {
        const char* path;
        URLErrorCode code;
    } cases[] = {
        {"/missing.png", URLErrorCode::BadServerResponse},
        {"/page.png", URLErrorCode::CannotDecodeContentData},
        {"/broken.png", URLErrorCode::CannotDecodeContentData},
    };
    for (const auto& c : cases) {
        Outcome outcome;
        enqueue(c.path, outcome);
        ASSERT_TRUE(runUntil([&] { return outcome.calls > 0; })) << c.path;
        EXPECT_EQ(outcome.calls, 1) << c.path;
        EXPECT_FALSE(outcome.image) << c.path;
        ASSERT_TRUE(outcome.error) << c.path;
        EXPECT_TRUE(net::isURLError(*outcome.error, c.code)) << c.path << " " << outcome.error->description();
        EXPECT_EQ(net::failingURLString(*outcome.error), server.url(c.path));
    }
}

TEST_F(ImageRequestOperationTest, CancelAllFailsWhatRunsAndWaitsAndTheQueueGoesOn)
{
    // One at a time, so the second request is sure to wait behind the stalled one and the test
    // covers both states.
    manager->operationQueue().setMaxConcurrentOperationCount(1);
    Outcome running, waiting, later;
    enqueue("/slow.png", running);
    enqueue("/picture.png", waiting);
    ASSERT_TRUE(runUntil([&] { return slowArrived.load(); }));
    // The count includes the running operation as well as the waiting one.
    EXPECT_EQ(manager->operationQueue().operationCount(), 2u);
    manager->cancelAllOperations();
    ASSERT_TRUE(runUntil([&] { return running.calls > 0 && waiting.calls > 0; }));
    for (auto* outcome : {&running, &waiting}) {
        ASSERT_TRUE(outcome->error);
        EXPECT_TRUE(net::isURLError(*outcome->error, URLErrorCode::Cancelled)) << outcome->error->description();
        EXPECT_TRUE(outcome->onMain);
    }
    EXPECT_FALSE(manager->operationQueue().isSuspended());
    enqueue("/picture.png", later);
    ASSERT_TRUE(runUntil([&] { return later.calls > 0; }));
    EXPECT_TRUE(later.image);
    // Exactly one callback for each of the three, so cancelling did not report any of them twice.
    EXPECT_EQ(running.calls + waiting.calls + later.calls, 3);
}

}  // namespace

TEST(ImageTest, AGifFrameBeyondThePixelLimitIsRefusedBeforeFreeImageAllocatesIt)
{
    // The last two arguments are the frame's size. A small GIF must decode, or the refusals below
    // would prove nothing.
    const auto small = Image::fromData(testgif::declaredGif(2, 2, 2, 2));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width(), 2);
    EXPECT_EQ(small->height(), 2);

    // 52 bytes declaring a 65535 × 65535 frame: FreeImage would allocate and
    // clear hundreds of megabytes of it before the decoded size is seen.
    const long before = testgif::peakResidentMiB();
    EXPECT_FALSE(Image::fromData(testgif::declaredGif(1, 1, 65535, 65535)));
    // Here the frame is just one row over the limit, 4096 × 4097, while the first pair of sizes
    // would fit.
    EXPECT_FALSE(Image::fromData(testgif::declaredGif(4096, 4096, 4096, 4097)));
    EXPECT_LT(testgif::peakResidentMiB() - before, 64);
}
