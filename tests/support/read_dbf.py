#!/usr/bin/python3
"""Reads a dBase table with dbfread, a reader that shares no code with the program, and prints it
as JSON: the header bytes the receiving programs look at, the field list, and every record both
as dbfread understands it and as the raw bytes of each field (latin-1, so every byte survives).

dbfread is given no encoding: it takes the code page from the language-driver byte, as the
receiving programs do, so a wrong byte shows as wrong letters.

usage: read_dbf.py TABLE
"""
import datetime
import json
import sys

from dbfread import DBF


def plain(value):
    if isinstance(value, datetime.date):
        return value.isoformat()
    return value


def main(path):
    with open(path, 'rb') as f:
        header = f.read(32)
    table = DBF(path, char_decode_errors='strict', load=True)
    raw = DBF(path, raw=True, load=True)
    print(json.dumps({
        'date': [1900 + header[1], header[2], header[3]],
        'count': int.from_bytes(header[4:8], 'little'),
        'flags': header[28],
        'ldid': header[29],
        'encoding': table.encoding,
        'fields': [{'name': f.name, 'type': f.type, 'length': f.length, 'decimals': f.decimal_count}
                   for f in table.fields],
        'records': [{k: plain(v) for k, v in r.items()} for r in table.records],
        'raw': [{k: v.decode('latin-1') for k, v in r.items()} for r in raw.records],
    }, ensure_ascii=False))


if __name__ == '__main__':
    main(sys.argv[1])
