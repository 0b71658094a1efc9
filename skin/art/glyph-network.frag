    <path d="M11.5 18.2a12 12 0 0 1 17 0"/>
    <path d="M14.8 21.6a7.4 7.4 0 0 1 10.4 0"/>
    <circle cx="20" cy="26" r="1.7" fill="#FFFFFF" stroke="none"/>
