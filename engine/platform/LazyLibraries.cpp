// libcurl, SDL2_mixer, SDL2_ttf and SDL2_image, opened on first use instead
// of at start-up.
//
// Linked the ordinary way, the four bring about sixty shared libraries with
// them (TLS, LDAP, Kerberos, MIDI synthesis, codecs, font shaping, image
// formats), and the dynamic loader binds their symbols before main() on
// every launch, although a headless run never plays a sound, draws a glyph
// or decodes an image, and most runs download nothing. So the game links
// none of them: these definitions of the functions it calls resolve the real
// ones with dlopen/dlsym the first time one is called, and forward. A
// library that cannot be opened fails each call the way the library itself
// reports failure (a null handle, an error code), with one log line.
#define CURL_DISABLE_TYPECHECK 1
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace {

class Library {
public:
    Library(const char* soname, const char* what) : soname_(soname), what_(what) {}

    // The symbol, or null when the library or the symbol is missing.
    void* symbol(const char* name) {
        std::call_once(opened_, [this] {
            handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
            if (!handle_) {
                const char* why = dlerror();
                engine::log::error(std::string(what_) + " is not available (" + (why ? why : soname_) + ")");
            }
        });
        if (!handle_) return nullptr;
        void* s = dlsym(handle_, name);
        if (!s) engine::log::error(std::string(what_) + " has no " + name);
        return s;
    }

private:
    const char* soname_;
    const char* what_;
    std::once_flag opened_;
    void* handle_ = nullptr;
};

Library& curlLib() {
    static Library lib("libcurl.so.4", "libcurl");
    return lib;
}
Library& mixerLib() {
    static Library lib("libSDL2_mixer-2.0.so.0", "SDL2_mixer");
    return lib;
}
Library& ttfLib() {
    static Library lib("libSDL2_ttf-2.0.so.0", "SDL2_ttf");
    return lib;
}
Library& imageLib() {
    static Library lib("libSDL2_image-2.0.so.0", "SDL2_image");
    return lib;
}

// Each forwarder keeps its own resolved pointer: one dlsym per function.
template <typename Fn>
Fn resolve(Library& lib, const char* name) {
    return reinterpret_cast<Fn>(lib.symbol(name));
}

}  // namespace

#define SR_FORWARD(lib, ret, fail, name, params, args)                      \
    ret name params {                                                       \
        using Fn = ret(*) params;                                           \
        static const Fn real = resolve<Fn>(lib(), #name);                   \
        if (!real) return fail;                                             \
        return real args;                                                   \
    }
#define SR_FORWARD_VOID(lib, name, params, args)                            \
    void name params {                                                      \
        using Fn = void(*) params;                                          \
        static const Fn real = resolve<Fn>(lib(), #name);                   \
        if (real) real args;                                                \
    }

extern "C" {

// --- libcurl ------------------------------------------------------------------------

SR_FORWARD(curlLib, CURLcode, CURLE_FAILED_INIT, curl_global_init, (long flags), (flags))
SR_FORWARD_VOID(curlLib, curl_global_cleanup, (void), ())
SR_FORWARD(curlLib, CURL*, nullptr, curl_easy_init, (void), ())
SR_FORWARD_VOID(curlLib, curl_easy_cleanup, (CURL * h), (h))
SR_FORWARD_VOID(curlLib, curl_easy_reset, (CURL * h), (h))
SR_FORWARD(curlLib, CURLcode, CURLE_FAILED_INIT, curl_easy_perform, (CURL * h), (h))
SR_FORWARD(curlLib, const char*, "libcurl is not available", curl_easy_strerror, (CURLcode c), (c))
SR_FORWARD(curlLib, curl_slist*, nullptr, curl_slist_append, (curl_slist * l, const char* s), (l, s))
SR_FORWARD_VOID(curlLib, curl_slist_free_all, (curl_slist * l), (l))
SR_FORWARD(curlLib, CURLM*, nullptr, curl_multi_init, (void), ())
SR_FORWARD(curlLib, CURLMcode, CURLM_INTERNAL_ERROR, curl_multi_cleanup, (CURLM * m), (m))
SR_FORWARD(curlLib, CURLMcode, CURLM_INTERNAL_ERROR, curl_multi_add_handle, (CURLM * m, CURL* h), (m, h))
SR_FORWARD(curlLib, CURLMcode, CURLM_INTERNAL_ERROR, curl_multi_remove_handle, (CURLM * m, CURL* h), (m, h))
SR_FORWARD(curlLib, CURLMcode, CURLM_INTERNAL_ERROR, curl_multi_perform, (CURLM * m, int* running), (m, running))
SR_FORWARD(curlLib, CURLMcode, CURLM_INTERNAL_ERROR, curl_multi_poll,
           (CURLM * m, struct curl_waitfd* fds, unsigned int n, int timeoutMs, int* numfds),
           (m, fds, n, timeoutMs, numfds))
SR_FORWARD(curlLib, CURLMcode, CURLM_INTERNAL_ERROR, curl_multi_wait,
           (CURLM * m, struct curl_waitfd* fds, unsigned int n, int timeoutMs, int* numfds),
           (m, fds, n, timeoutMs, numfds))
SR_FORWARD(curlLib, CURLMsg*, nullptr, curl_multi_info_read, (CURLM * m, int* left), (m, left))
SR_FORWARD(curlLib, const char*, "libcurl is not available", curl_multi_strerror, (CURLMcode c), (c))

// Each option takes exactly one argument whose type its number range names,
// as libcurl itself reads it.
CURLcode curl_easy_setopt(CURL* h, CURLoption option, ...) {
    using Fn = CURLcode (*)(CURL*, CURLoption, ...);
    static const Fn real = resolve<Fn>(curlLib(), "curl_easy_setopt");
    if (!real) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, option);
    CURLcode rc;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        rc = real(h, option, va_arg(ap, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        rc = real(h, option, va_arg(ap, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        rc = real(h, option, va_arg(ap, void (*)(void)));
    } else if (option < CURLOPTTYPE_BLOB) {
        rc = real(h, option, va_arg(ap, curl_off_t));
    } else {
        rc = real(h, option, va_arg(ap, void*));
    }
    va_end(ap);
    return rc;
}

// Every piece of information is written through one pointer.
CURLcode curl_easy_getinfo(CURL* h, CURLINFO info, ...) {
    using Fn = CURLcode (*)(CURL*, CURLINFO, ...);
    static const Fn real = resolve<Fn>(curlLib(), "curl_easy_getinfo");
    if (!real) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, info);
    void* out = va_arg(ap, void*);
    va_end(ap);
    return real(h, info, out);
}

// --- SDL2_mixer ---------------------------------------------------------------------

SR_FORWARD(mixerLib, int, -1, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),
           (frequency, format, channels, chunksize))
SR_FORWARD_VOID(mixerLib, Mix_CloseAudio, (void), ())
SR_FORWARD(mixerLib, int, 0, Mix_AllocateChannels, (int n), (n))
SR_FORWARD(mixerLib, Mix_Chunk*, nullptr, Mix_LoadWAV_RW, (SDL_RWops * src, int freesrc), (src, freesrc))
SR_FORWARD(mixerLib, Mix_Music*, nullptr, Mix_LoadMUS_RW, (SDL_RWops * src, int freesrc), (src, freesrc))
SR_FORWARD_VOID(mixerLib, Mix_FreeChunk, (Mix_Chunk * c), (c))
SR_FORWARD_VOID(mixerLib, Mix_FreeMusic, (Mix_Music * m), (m))
SR_FORWARD(mixerLib, int, -1, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops))
SR_FORWARD(mixerLib, int, -1, Mix_PlayChannelTimed, (int channel, Mix_Chunk* chunk, int loops, int ticks),
           (channel, chunk, loops, ticks))
SR_FORWARD(mixerLib, int, -1, Mix_PlayMusic, (Mix_Music * m, int loops), (m, loops))
SR_FORWARD(mixerLib, int, 0, Mix_Volume, (int channel, int volume), (channel, volume))
SR_FORWARD(mixerLib, int, 0, Mix_VolumeMusic, (int volume), (volume))
SR_FORWARD(mixerLib, int, 0, Mix_HaltChannel, (int channel), (channel))
SR_FORWARD(mixerLib, int, 0, Mix_HaltMusic, (void), ())
SR_FORWARD(mixerLib, int, 0, Mix_Playing, (int channel), (channel))
SR_FORWARD(mixerLib, int, 0, Mix_PlayingMusic, (void), ())

// --- SDL2_ttf -----------------------------------------------------------------------

SR_FORWARD(ttfLib, int, -1, TTF_Init, (void), ())
SR_FORWARD_VOID(ttfLib, TTF_Quit, (void), ())
SR_FORWARD(ttfLib, TTF_Font*, nullptr, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize))
SR_FORWARD_VOID(ttfLib, TTF_CloseFont, (TTF_Font * font), (font))
SR_FORWARD(ttfLib, int, 0, TTF_FontAscent, (const TTF_Font* font), (font))
SR_FORWARD(ttfLib, int, 0, TTF_FontDescent, (const TTF_Font* font), (font))
SR_FORWARD(ttfLib, int, 0, TTF_FontLineSkip, (const TTF_Font* font), (font))
SR_FORWARD(ttfLib, int, 0, TTF_GlyphIsProvided32, (TTF_Font * font, Uint32 ch), (font, ch))
SR_FORWARD(ttfLib, SDL_Surface*, nullptr, TTF_RenderUTF8_Blended, (TTF_Font * font, const char* text, SDL_Color fg),
           (font, text, fg))
SR_FORWARD(ttfLib, int, -1, TTF_SizeUTF8, (TTF_Font * font, const char* text, int* w, int* h), (font, text, w, h))
SR_FORWARD(ttfLib, int, -1, TTF_SetFontDirection, (TTF_Font * font, TTF_Direction direction), (font, direction))
SR_FORWARD(ttfLib, int, -1, TTF_SetFontScriptName, (TTF_Font * font, const char* script), (font, script))
SR_FORWARD_VOID(ttfLib, TTF_SetFontHinting, (TTF_Font * font, int hinting), (font, hinting))
SR_FORWARD_VOID(ttfLib, TTF_SetFontStyle, (TTF_Font * font, int style), (font, style))

// --- SDL2_image ---------------------------------------------------------------------

SR_FORWARD(imageLib, int, 0, IMG_Init, (int flags), (flags))
SR_FORWARD(imageLib, SDL_Surface*, nullptr, IMG_Load, (const char* file), (file))
SR_FORWARD(imageLib, SDL_Surface*, nullptr, IMG_Load_RW, (SDL_RWops * src, int freesrc), (src, freesrc))
SR_FORWARD(imageLib, int, -1, IMG_SavePNG, (SDL_Surface * surface, const char* file), (surface, file))

}  // extern "C"
