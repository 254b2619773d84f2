#!/usr/bin/env python3
"""Prints the first 1042 32-bit words of pi's fractional part in hexadecimal: the Blowfish P-array
(18 words) followed by its four S-boxes (256 words each). framework/core/BlowfishConstants.cpp holds
this output; rerun it to check the table."""


def arctan_of_inverse(x, one):
    total = term = one // x
    x_squared = x * x
    n = 1
    sign = -1
    while term:
        term //= x_squared
        total += sign * (term // (2 * n + 1))
        sign = -sign
        n += 1
    return total


def main():
    words = 18 + 4 * 256
    guard_bits = 64
    bits = words * 32 + guard_bits
    one = 1 << bits
    pi = 16 * arctan_of_inverse(5, one) - 4 * arctan_of_inverse(239, one)  # Machin's formula
    fraction = (pi - (3 << bits)) >> guard_bits
    for i in range(words):
        print("0x%08X" % ((fraction >> (32 * (words - 1 - i))) & 0xFFFFFFFF))


if __name__ == "__main__":
    main()
