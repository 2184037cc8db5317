/* Rasterises SVGs with SDL_image (the same nanosvg rasteriser the game uses) and lays
 * them out on a checkerboard contact sheet, so art can be checked as the game will draw it.
 *
 *   svg_sheet OUT.png CELL COLUMNS FILE.svg...
 *
 * CELL 0 draws each file at its own size (one row per file when COLUMNS is 1). */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

static SDL_Surface* loadFit(const char* path, int cell) {
    SDL_Surface* natural = IMG_Load(path);
    if (!natural) {
        fprintf(stderr, "%s: %s\n", path, IMG_GetError());
        return NULL;
    }
    if (cell <= 0 || (natural->w <= cell && natural->h <= cell)) return natural;
    double k = (double)cell / (natural->w > natural->h ? natural->w : natural->h);
    int w = (int)(natural->w * k), h = (int)(natural->h * k);
    SDL_FreeSurface(natural);
    SDL_RWops* rw = SDL_RWFromFile(path, "rb");
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : NULL;
    if (rw) SDL_RWclose(rw);
    return s;
}

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: %s OUT.png CELL COLUMNS FILE.svg...\n", argv[0]);
        return 2;
    }
    int cell = atoi(argv[2]), cols = atoi(argv[3]), n = argc - 4;
    if (cols < 1) cols = 1;
    SDL_Surface** img = calloc((size_t)n, sizeof *img);
    int cw = cell, ch = cell, failed = 0;
    for (int i = 0; i < n; ++i) {
        img[i] = loadFit(argv[4 + i], cell);
        if (!img[i]) { failed = 1; continue; }
        if (cell <= 0) {
            if (img[i]->w > cw) cw = img[i]->w;
            if (img[i]->h > ch) ch = img[i]->h;
        }
    }
    int pad = 8, rows = (n + cols - 1) / cols;
    int W = cols * (cw + pad) + pad, H = rows * (ch + pad) + pad;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < H; y += 16)
        for (int x = 0; x < W; x += 16) {
            SDL_Rect r = {x, y, 16, 16};
            int dark = ((x / 16) + (y / 16)) & 1;
            SDL_FillRect(sheet, &r, dark ? SDL_MapRGB(sheet->format, 200, 200, 200)
                                         : SDL_MapRGB(sheet->format, 240, 240, 240));
        }
    for (int i = 0; i < n; ++i) {
        if (!img[i]) continue;
        SDL_SetSurfaceBlendMode(img[i], SDL_BLENDMODE_BLEND);
        SDL_Rect dst = {pad + (i % cols) * (cw + pad) + (cw - img[i]->w) / 2,
                        pad + (i / cols) * (ch + pad) + (ch - img[i]->h) / 2, 0, 0};
        SDL_BlitSurface(img[i], NULL, sheet, &dst);
        printf("%d: %s %dx%d\n", i, argv[4 + i], img[i]->w, img[i]->h);
        SDL_FreeSurface(img[i]);
    }
    if (IMG_SavePNG(sheet, argv[1]) != 0) {
        fprintf(stderr, "%s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    return failed;
}
