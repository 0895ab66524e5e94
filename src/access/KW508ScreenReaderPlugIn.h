/* The C interface between the program and a screen-reader support plug-in: a shared object with
 * the extension ".SR3" that exports these functions by name. Texts are null-terminated UTF-16;
 * a Boolean is a 32-bit integer, non-zero meaning true. Plug-ins are built against this header
 * too, so it stays plain C. */
#ifndef KW508_SCREEN_READER_PLUG_IN_H
#define KW508_SCREEN_READER_PLUG_IN_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uintptr_t KWHWND;
typedef int32_t KWBOOL;
typedef char16_t KWCHAR;

/* The plug-in calls it on the user-interface thread to ask for the data of a window, or to run a
 * key mapping (bit 0x100000 of DataRequest). */
typedef void (*KWScreenReaderCallback)(KWHWND WindowHandle, int32_t DataRequest);

typedef KWBOOL (*KWInitializeProc)(KWScreenReaderCallback CallBack);
typedef KWBOOL (*KWInitializeExProc)(KWScreenReaderCallback CallBack, KWBOOL FirstFlag, KWBOOL SecondFlag,
                                     const KWCHAR* ExePath);
typedef void (*KWShutDownProc)(void);
/* After may be null. */
typedef void (*KWRegisterCustomBehaviorProc)(int32_t BehaviorType, const KWCHAR* Before, const KWCHAR* After);
typedef void (*KWSpeakTextProc)(const KWCHAR* Text);
typedef KWBOOL (*KWIsRunningProc)(int32_t HighVersion, int32_t LowVersion);
/* Every text may be null. */
typedef void (*KWComponentDataProc)(KWHWND WindowHandle, int32_t DataStatus, const KWCHAR* Caption, const KWCHAR* Value,
                                    const KWCHAR* Data, const KWCHAR* ControlType, const KWCHAR* State,
                                    const KWCHAR* Instructions, const KWCHAR* ItemInstructions);
/* A one-byte Boolean. */
typedef uint8_t (*KWConfigChangePendingProc)(void);
/* The only export a plug-in may leave out. */
typedef KWBOOL (*KWFindJawsProc)(void);

#ifdef __cplusplus
}
#endif

#endif
