/* stockval that reads a quantity and a price with one scanf("%d %f"): when the
   quantity fails, the price is not read. */
#define READ_PRODUCT scanf("%d %f", &v[i], &preco);
#include "stockval_variant.h"
