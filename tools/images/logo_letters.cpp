#include "images/pictures.h"
