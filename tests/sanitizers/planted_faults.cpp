// Races of our own code planted where a call passes through one of the
// libraries ThreadSanitizer's suppressions name: `planted_faults <case>` races
// in code of this file that the library calls, and the sanitizer must still
// report it with the suppressions in place. Each case names the library it
// passes through.
#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <cairo.h>
#include <glib-object.h>
#include <glib.h>
#include <httplib.h>
#include <pango/pango.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <pango/pangoft2.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
}

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "tools/channel-service/http_server.h"

namespace {

// What the planted races write without a lock, from two threads. Alone in
// its 64 bytes: the sanitizer keeps four recent accesses per 8 bytes, and a
// flag beside it that one thread reads in a loop pushed the other thread's
// write out of them (the race then went unreported in about 1 run of 20).
alignas(64) int plantedShared = 0;

// Set, without ordering anything, once our code that a library called has
// written the shared value.
alignas(64) std::atomic<bool> plantedOtherWrote{false};

// Our code that the library calls on the other thread.
void plantedOtherWrite()
{
    ++plantedShared;
    plantedOtherWrote.store(true, std::memory_order_relaxed);
}

// Runs the library call on a thread of its own while this thread writes the
// shared value, with nothing ordering the two. This thread writes after the
// other has (or has finished), so that both writes are in the sanitizer's
// recent history whatever the scheduling: the order in time alone, seen
// through relaxed atomics, orders nothing for it.
void plantedRaceWith(const std::function<void()>& libraryCall)
{
    std::atomic<bool> finished{false};
    std::thread other([&] {
        libraryCall();
        finished.store(true, std::memory_order_relaxed);
    });
    while (!plantedOtherWrote.load(std::memory_order_relaxed) && !finished.load(std::memory_order_relaxed))
        std::this_thread::yield();
    ++plantedShared;
    other.join();
}

// Runs our write on a thread of its own and, once it has written (seen
// through a relaxed atomic, which orders nothing), the library call on this
// thread, which reads or frees what our code wrote.
void plantedWriteBefore(const std::function<void()>& ourWrite, const std::function<void()>& libraryCall)
{
    std::atomic<bool> wrote{false};
    std::thread other([&] {
        ourWrite();
        wrote.store(true, std::memory_order_relaxed);
    });
    while (!wrote.load(std::memory_order_relaxed)) std::this_thread::yield();
    libraryCall();
    other.join();
}

// Races: our code that the library calls on another thread.

// Set, without ordering anything, once the glib thread has written.
std::atomic<bool> plantedGlibThreadWrote{false};

gpointer plantedGlibThread(gpointer)
{
    ++plantedShared;
    plantedGlibThreadWrote.store(true, std::memory_order_relaxed);
    return nullptr;
}

void plantedGlibRace()
{
    GThread* thread = g_thread_new("planted", plantedGlibThread, nullptr);
    while (!plantedGlibThreadWrote.load(std::memory_order_relaxed)) std::this_thread::yield();
    ++plantedShared;
    g_thread_join(thread);
}

void plantedClosureCallback(gpointer, gpointer)
{
    plantedOtherWrite();
}

void plantedGobjectRace()
{
    GClosure* closure = g_cclosure_new(G_CALLBACK(plantedClosureCallback), nullptr, nullptr);
    g_closure_ref(closure);
    g_closure_sink(closure);
    g_closure_set_marshal(closure, g_cclosure_marshal_VOID__VOID);
    plantedRaceWith([closure] {
        GValue instance = G_VALUE_INIT;
        g_value_init(&instance, G_TYPE_POINTER);
        g_closure_invoke(closure, nullptr, 1, &instance, nullptr);
        g_value_unset(&instance);
    });
    g_closure_unref(closure);
}

void plantedSurfaceDestroyed(void*)
{
    plantedOtherWrite();
}

void plantedCairoRace()
{
    static const cairo_user_data_key_t key{};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_surface_set_user_data(surface, &key, &plantedShared, plantedSurfaceDestroyed);
    plantedRaceWith([surface] { cairo_surface_destroy(surface); });
}

gboolean plantedAttributeFilter(PangoAttribute*, gpointer)
{
    plantedOtherWrite();
    return TRUE;
}

void plantedPangoRace()
{
    PangoAttrList* list = pango_attr_list_new();
    pango_attr_list_insert(list, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
    plantedRaceWith([list] {
        if (PangoAttrList* bold = pango_attr_list_filter(list, plantedAttributeFilter, nullptr)) pango_attr_list_unref(bold);
    });
    pango_attr_list_unref(list);
}

void plantedSubstituteForgotten(gpointer) { plantedOtherWrite(); }

void plantedPangoFt2Race()
{
    PangoFontMap* map = pango_ft2_font_map_new();
    pango_fc_font_map_set_default_substitute(PANGO_FC_FONT_MAP(map), nullptr, nullptr, plantedSubstituteForgotten);
    plantedRaceWith([map] { pango_fc_font_map_set_default_substitute(PANGO_FC_FONT_MAP(map), nullptr, nullptr, nullptr); });
    g_object_unref(map);
}

void plantedBufferFreed(void*, std::uint8_t* data)
{
    plantedOtherWrite();
    av_free(data);
}

void plantedAvutilRace()
{
    auto* data = static_cast<std::uint8_t*>(av_malloc(16));
    AVBufferRef* buffer = av_buffer_create(data, 16, plantedBufferFreed, nullptr, 0);
    plantedRaceWith([&buffer] { av_buffer_unref(&buffer); });
}

int plantedSliceJob(AVCodecContext*, void*)
{
    plantedOtherWrite();
    return 0;
}

void plantedAvcodecRace()
{
    AVCodecContext* context = avcodec_alloc_context3(nullptr);
    plantedRaceWith([context] { context->execute(context, plantedSliceJob, nullptr, nullptr, 1, 0); });
    avcodec_free_context(&context);
}

// Races: our write to memory a library call on another thread reads or frees.

void plantedPictureWrite(std::uint8_t* picture) { picture[0] = 0x80; }

void plantedFrameRace()
{
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_GRAY8;
    frame->width = 16;
    frame->height = 16;
    av_frame_get_buffer(frame, 0);
    std::uint8_t* picture = frame->data[0];
    plantedWriteBefore([picture] { plantedPictureWrite(picture); }, [&frame] { av_frame_free(&frame); });
}

void plantedPacketWrite(std::uint8_t* bytes) { bytes[0] = 0x47; }

// A packet over bytes of ours, not reference-counted: av_packet_ref copies them.
void plantedPacketRace()
{
    std::uint8_t bytes[188] = {};
    AVPacket* source = av_packet_alloc();
    source->data = bytes;
    source->size = sizeof bytes;
    AVPacket* copy = av_packet_alloc();
    plantedWriteBefore([&bytes] { plantedPacketWrite(bytes); }, [source, copy] { av_packet_ref(copy, source); });
    av_packet_free(&copy);
    source->data = nullptr;
    source->size = 0;
    av_packet_free(&source);
}

void GL_APIENTRY plantedDebugMessage(GLenum, GLenum, GLuint, GLenum, GLsizei, const GLchar*, const void*)
{
    plantedOtherWrite();
}

// pangocairo hands the shape renderer it replaces to that renderer's
// destroy notification, ours, on whichever thread replaces it.
void plantedShapeRendererForgotten(gpointer) { plantedOtherWrite(); }

void plantedPangoCairoRace()
{
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    pango_cairo_context_set_shape_renderer(context, nullptr, nullptr, plantedShapeRendererForgotten);
    plantedRaceWith([context] { pango_cairo_context_set_shape_renderer(context, nullptr, nullptr, nullptr); });
    g_object_unref(context);
    g_object_unref(map);
}

// An OpenGL ES 2 context of Mesa's software renderer without a surface
// (EGL_PLATFORM=surfaceless), current on the calling thread; Mesa reports the
// context's errors to our debug callback.
void plantedMesaRace()
{
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    eglInitialize(display, nullptr, nullptr);
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &configs);
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    auto debugCallback =
        reinterpret_cast<PFNGLDEBUGMESSAGECALLBACKKHRPROC>(eglGetProcAddress("glDebugMessageCallbackKHR"));
    plantedRaceWith([display, context, debugCallback] {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
        glEnable(GL_DEBUG_OUTPUT_KHR);
        debugCallback(plantedDebugMessage, nullptr);
        glEnable(GL_TEXTURE_2D);  // no capability of OpenGL ES 2: an error Mesa reports
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    });
    eglDestroyContext(display, context);
    eglTerminate(display);
}

// A route handler of ours, run on a pool thread of the server while a client
// on another thread waits for its answer.
void plantedHttplibRace()
{
    channel_service::HttpServer server;
    server.Get("/planted", [](const httplib::Request&, httplib::Response& response) {
        plantedOtherWrite();
        response.set_content("planted", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listener([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    plantedRaceWith([port] {
        httplib::Client client("127.0.0.1", port);
        const auto answer = client.Get("/planted");
        std::printf("planted request answered: %d\n", answer ? answer->status : 0);
    });
    server.stop();
    listener.join();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::map<std::string, void (*)()> cases{
        {"race-glib", plantedGlibRace},       {"race-gobject", plantedGobjectRace},
        {"race-cairo", plantedCairoRace},     {"race-pango", plantedPangoRace},
        {"race-pangoft2", plantedPangoFt2Race}, {"race-avutil", plantedAvutilRace},
        {"race-avcodec", plantedAvcodecRace}, {"race-httplib", plantedHttplibRace},
        {"race-mesa", plantedMesaRace},       {"race-avutil-frame", plantedFrameRace},
        {"race-avcodec-packet", plantedPacketRace}, {"race-pangocairo", plantedPangoCairoRace},
    };
    const auto found = argc == 2 ? cases.find(argv[1]) : cases.end();
    if (found == cases.end()) {
        std::fprintf(stderr, "usage: planted_faults <case>\n");
        return 2;
    }
    found->second();
    return 0;
}
