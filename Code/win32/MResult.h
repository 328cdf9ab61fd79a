#pragma once
// Results of the platform operations: 0 is success, these small positive
// codes are failures. System results (negative COM results, registry errors)
// are passed through unchanged and never collide with them.

using MResult = int;

enum : MResult {
    MRES_OK = 0,
    MERR_DIALOG = 2,
    MERR_MUSIC_SEGMENT = 3,
    MERR_FILE_MISSING = 8,
    MERR_CREATE_WINDOW = 10,
    MERR_WINDOW_CLASS = 11,
    MERR_NO_DIRECT3D = 12,
    MERR_DISPLAY_MODE = 13,
    MERR_CREATE_DEVICE = 14,
    MERR_DEVICE_LOST = 15,
    MERR_BACK_BUFFER = 16,
    MERR_SURFACE_FILE = 17,
    MERR_PRESENT = 19,
    MERR_BEGIN_SCENE = 20,
    MERR_END_SCENE = 21,
    MERR_SURFACE_LOCK = 24,
    MERR_TEXTURE_LOCK = 25,
    MERR_IMAGE_FORMAT = 28,
    MERR_NO_IMAGE = 29,
    MERR_CREATE_SURFACE = 30,
    MERR_CREATE_TEXTURE = 31,
    MERR_CREATE_SPRITE = 32,
    MERR_DRAW_SPRITE = 36,
    MERR_COPY_RECTS = 37,
    MERR_FONT_TABLE_FULL = 39,
    MERR_SOUND_BUFFER = 61,
    MERR_SOUND_PLAY = 63,
    MERR_SOUND_STOP = 66,
};
