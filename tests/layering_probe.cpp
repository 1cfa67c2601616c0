// Compiled with the include paths of one folder's library and one header of another folder: it
// builds only where the layering lets that folder see the header.
#include MARIGOLD_PROBE_HEADER
