#pragma once
// Sprite textures for one SDL renderer. An SVG is rasterised at the size it is drawn
// at, rounded up to a size bucket (steps of a factor sqrt 2; for art too large for an
// atlas page, steps of 2^(1/8), since its pixels are its own), and a texture up to two
// buckets larger is reused, so that a scale tween or a window resize rasterises a few
// sizes rather than one per frame. PNGs have one texture. Textures unused for a while
// are dropped, and so are those of sprites that no longer exist.
//
// Art up to kAtlasMaxSide pixels a side goes onto shared atlas pages (shelves, each piece
// with a one-pixel border repeating its edge so that filtering never reaches a
// neighbour), so that sprites drawn one after another share a texture and the render
// system draws them in one call. A page is freed when the last art on it goes.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/render_queue.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Sprite;

struct TextureCacheStats {
    long rasterisations = 0;
    long prepared = 0;         // of them, rasterised ahead by prepare()
    std::size_t pages = 0;     // atlas pages alive (counted in textures and bytes)
    double rasterSeconds = 0;  // SVG rasterising and PNG decoding to textures, summed
    // (for art made ahead without waiting, only the main thread's share: the uploads)
    double prepareSeconds = 0;  // the last preparation, from its start to its last upload
    long hits = 0;
    std::size_t textures = 0;  // SDL textures: art of its own and atlas pages
    std::size_t bytes = 0;
};

class TextureCache {
  public:
    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for a sprite drawn at about this many pixels across its width and
    // height. Null texture on failure (logged once per sprite).
    Texture get(const Sprite& sprite, float drawnWidth, float drawnHeight);
    // Rasterises, ahead of drawing, whatever of these sprites at these drawn sizes is not
    // cached yet: the rasterising runs on worker threads, the upload here. A scene's art
    // is prepared so while a curtain covers the change, not on its first drawn frame.
    struct Request {
        const Sprite* sprite = nullptr;
        float drawnWidth = 0, drawnHeight = 0;
        // Kept ready while the sprite lives, however long it goes undrawn (a curtain's
        // art); the sprite's other held sizes are let go.
        bool hold = false;
    };
    void prepare(const std::vector<Request>& requests);
    // The same, without waiting: the workers rasterise while frames go on, and pump()
    // uploads what they have finished. Large art is uploaded band by band as its bands
    // come, so that it never exists whole in memory besides its texture. get() of a piece
    // still being made waits for everything pending (it is about to be seen).
    void prepareAsync(const std::vector<Request>& requests);
    // Uploads finished pieces for about this many seconds at most (one piece or band is
    // always taken when ready). True when nothing is pending any more.
    bool pump(double seconds);
    // Waits for what is pending and uploads it.
    void finishPending();
    bool pending() const { return prep_ != nullptr; }
    // The bucket a drawn size falls in for a sprite, and the scale of the art's size a
    // bucket is rasterised at (tests).
    static int bucketFor(const Sprite& sprite, float drawnWidth, float drawnHeight);
    static double bucketScale(int bucket);
    // How many buckets above this one a cached texture may be and still be drawn here.
    static int reach(const Sprite& sprite, int bucket);

    // Called before a frame draws: drops the textures of sprites that no longer exist (a
    // scene just left), before the next scene's art is made beside them.
    void beginFrame();
    // Called when a scene has just changed, before its art is made: drops every texture
    // that none of these requests (what the new scene draws) would draw, except art held
    // ready. What the old scene drew that lives on (art of objects that outlive scenes,
    // shown over the curtain) is made again when next drawn, rather than hold atlas pages
    // through the next scene.
    void keepOnly(const std::vector<Request>& requests);
    // Called once per frame: drops the textures of sprites that no longer exist and
    // those unused for maxIdleFrames (but not art held ready).
    void endFrame(int maxIdleFrames = 600);
    // True when a texture of the sprite is cached and every pixel of it is opaque.
    bool opaqueArt(const Sprite& sprite) const;
    // At most this many bytes of textures: past it, the least recently drawn textures
    // not drawn in this frame are dropped (they are made again when next drawn).
    void setBudget(std::size_t bytes) { budget_ = bytes; }
    std::size_t budget() const { return budget_; }
    // Called by a sprite's destructor (any thread): its textures can never be drawn again.
    static void spriteGone(std::uint64_t spriteId);
    void clear();
    const TextureCacheStats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }
    SDL_Renderer* renderer() const { return renderer_; }

    static constexpr int kAtlasPageSide = 1024;  // at most; pages for a few pieces are smaller
    static constexpr int kAtlasMinPageSide = 256;
    static constexpr int kAtlasMaxSide = 510;  // with its border, a quarter of a page side

  private:
    struct Shelf {
        int y = 0, height = 0, used = 0;
        int live = 0;  // art pieces on the shelf
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        int side = kAtlasPageSide;
        std::vector<Shelf> shelves;
        int live = 0;  // art pieces on the page
    };
    struct Entry {
        Texture texture;
        long lastUsed = 0;
        std::size_t bytes = 0;
        std::uint64_t spriteId = 0;
        std::uint64_t pixelVersion = 0;  // streaming sprites: the pixels uploaded
        int page = -1;                   // atlas page, or -1 for a texture of its own
        bool held = false;               // not dropped for going undrawn
    };
    // Puts a rasterised surface on a page; false when it does not fit on any page.
    bool placeOnPage(SDL_Surface* surface, Texture& out, int& page);
    // A piece on the page has gone: its shelf's room comes back once the shelf is empty.
    void releaseShelfSpace(Page& page, const Texture& piece);
    static std::uint64_t key(std::uint64_t spriteId, int bucket) {
        return (spriteId << 8) ^ static_cast<std::uint64_t>(bucket + 128);
    }
    Texture make(const Sprite& sprite, int bucket, int& page);
    // The pixel size to rasterise a sprite at for a bucket.
    static void rasterSize(const Sprite& sprite, int bucket, int& w, int& h);
    // Uploads a surface rasterised at w x h for the sprite (and frees it). Whether the
    // art is opaque is measured unless known (0 or 1).
    Texture upload(const Sprite& sprite, SDL_Surface* surf, int w, int h, int& page,
                   int opaque = -1);
    // The part of a surface rasterised at w x h for the sprite that its art covers.
    static Vector2 artExtent(const Sprite& sprite, int w, int h, int surfaceW, int surfaceH);
    // The entry drawn for this bucket, if cached.
    std::unordered_map<std::uint64_t, Entry>::iterator cachedEntry(const Sprite& sprite,
                                                                   int bucket);
    void add(const Sprite& sprite, int bucket, const Texture& t, int page);
    // Holds the sprite's texture for this bucket (the one cached within reach) and lets
    // its other sizes go.
    void hold(const Sprite& sprite, int bucket);
    Texture makeStreaming(const Sprite& sprite);
    void drop(std::unordered_map<std::uint64_t, Entry>::iterator it);
    void dropGoneSprites();
    void enforceBudget();
    std::size_t ownTextures() const;

    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<std::unique_ptr<Page>> pages_;  // null where a page was freed
    std::unordered_map<std::uint64_t, bool> failed_;
    long frame_ = 0;
    std::size_t budget_ = std::size_t{256} << 20;
    std::size_t pageAreaHint_ = 0;  // pixels of the pieces being placed now and still to come
    TextureCacheStats stats_;
    struct Gone;
    std::shared_ptr<Gone> gone_;
    struct Prep;  // art being made ahead on the workers
    std::unique_ptr<Prep> prep_;
    bool isPending(std::uint64_t spriteId) const;
    // Art rasterised in bands side by side: too large for a page, and large.
    static bool banded(const Sprite& sprite, int bucket);
    void finishJob(std::size_t job);
    void endPreparation();
};

}  // namespace engine
