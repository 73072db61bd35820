// Every float operation of the reads and of the programs must round once, to float.
//
// Where float arithmetic is done in float (FLT_EVAL_METHOD 0: SSE, Arm, s390x) it
// does. On the x87 unit of 32-bit x86 without SSE (FLT_EVAL_METHOD 2) it is done in
// 64-bit extended precision, and a single +, -, x or / rounded to extended and then
// to float still gives the correctly rounded float: 64 bits are more than twice
// float's 24 plus two, so the first rounding can never move the value across a
// point where the second would round differently. What breaks that is an extended
// value carried on, into a second operation or across a call. So the code gives
// every float result to a float variable before it goes on, and the build makes
// each such assignment a store to memory, rounded to float, with -ffloat-store
// (GCC's standard excess precision, which would round casts too, is C-only in
// GCC 12). The build says so with ENTRY_FLOAT_STORE, which only it defines.
#pragma once

#include <cfloat>

#if FLT_EVAL_METHOD != 0 && !(FLT_EVAL_METHOD == 2 && defined(ENTRY_FLOAT_STORE))
#error "float arithmetic would carry extra precision from one operation to the next"
#endif
