return "", L"", [[]]
