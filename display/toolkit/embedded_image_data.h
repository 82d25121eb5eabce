/*
 * Pairs the PNG bytes of each picture carried in the program with its length in bytes;
 * load_embedded_images hands each pair to a memory stream to be decoded.
 */
#ifndef DISPLAY_TOOLKIT_EMBEDDED_IMAGE_DATA_H
#define DISPLAY_TOOLKIT_EMBEDDED_IMAGE_DATA_H

// The stored PNG files of the embedded images.
extern const unsigned char logo_png[];
extern const unsigned int logo_png_size;
extern const unsigned char scroll_lock_png[];
extern const unsigned int scroll_lock_png_size;
// The five status icons are numbered from 1, and load_embedded_images reads them in that order.
extern const unsigned char status_icon_1_png[];
extern const unsigned int status_icon_1_png_size;
extern const unsigned char status_icon_2_png[];
extern const unsigned int status_icon_2_png_size;
extern const unsigned char status_icon_3_png[];
extern const unsigned int status_icon_3_png_size;
extern const unsigned char status_icon_4_png[];
extern const unsigned int status_icon_4_png_size;
extern const unsigned char status_icon_5_png[];
extern const unsigned int status_icon_5_png_size;

#endif
