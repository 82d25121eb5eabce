#ifndef CLIENT_EMBEDDED_IMAGES_H
#define CLIENT_EMBEDDED_IMAGES_H

// Decodes the pictures carried inside the program, once at start-up.
void load_embedded_images();

#endif
