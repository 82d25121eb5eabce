#ifndef CLIENT_SYSTEM_CONFIG_H
#define CLIENT_SYSTEM_CONFIG_H

// Reads the system configuration file and the character records.
void load_system_config();

#endif
