<?xml version="1.0" encoding="UTF-8"?>
<!-- ERPtoCRM_Produkt.xsl 1.0: produkt systemu ERP (TERPProductObject) jako produkt systemu CRM (TCRMProductObject) -->
<!--
  Where each value of the CRM product comes from:
  - EXID: the ERP product's ID (Twr_TwrId); the product queue compares it with
    the ID of the ERP file, so both carry the same text.
  - Nazwa and Opis: the ERP name (the ERP object carries no description).
  - Nazwa_producenta: left empty, the ERP object names no producer; the CRM
    stores the product under the producer "Domyślny".
  - Nazwa_marki: the brand (TypName, the ERP's attribute 'MARKA'); without one
    the CRM uses the brand "Domyślna".
  - StawkaVat, StawkaVatEXID: the VAT rate as the ERP writes it ("23"); the
    CRM looks the EXID up among the external keys of its VAT dictionary.
  - Sort: left empty: a new product takes the largest position present.
  - Aktywny: the ERP's active flag; Zamawialny follows it (an inactive product
    cannot be ordered); Promocyjny: 0, the ERP marks no promotions.
  - PWKiU: the statistical classification code (Twr_SWW).
  - Jednostka_podstawowa, Jednostka_domyslna: the ERP's base unit, and their
    EXIDs the base unit in upper case (the CRM's units are keyed by it).
  - Jednostki: the base unit first, then each alternative unit (JednostkiAlt)
    that differs from the base unit and from the ones before it; EXID the
    unit in upper case, Nazwa and Opis the unit as the ERP writes it,
    Aktywna 1, Przelicznik the number of base units in it (1 for the base
    unit); no bar code.
  NOTE: the property names are those of TERPProductObject and
  TCRMProductObject; an empty value is written as an empty element, which the
  CRM side reads as no value.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" indent="yes" encoding="ISO-8859-2" omit-xml-declaration="yes"/>

  <xsl:variable name="p" select="/classes/class[@classname='TERPProductObject']/properties"/>
  <xsl:variable name="base" select="string($p/property[@name='JednostkaName'])"/>

  <!-- One String property of the CRM product: its name and its text. -->
  <xsl:template name="text">
    <xsl:param name="name"/>
    <xsl:param name="value"/>
    <property name="{$name}" type="String"><xsl:value-of select="$value"/></property>
  </xsl:template>

  <!-- One unit of the product. -->
  <xsl:template name="unit">
    <xsl:param name="position"/>
    <xsl:param name="unit"/>
    <xsl:param name="exid"/>
    <xsl:param name="factor"/>
    <class classname="TJednostkiCollectionItem" name="Item_{$position}">
      <properties>
        <property name="Id" type="Integer">0</property>
        <property name="EXID" type="String"><xsl:value-of select="$exid"/></property>
        <property name="Nazwa" type="String"><xsl:value-of select="$unit"/></property>
        <property name="Opis" type="String"><xsl:value-of select="$unit"/></property>
        <property name="Aktywna" type="String">1</property>
        <property name="Przelicznik" type="Double"><xsl:value-of select="$factor"/></property>
        <property name="KodKreskowy" type="String"/>
      </properties>
    </class>
  </xsl:template>

  <xsl:template match="/">
    <classes>
      <class classname="TCRMProductObject" name="TCRMProductObject">
        <properties>
          <xsl:call-template name="text">
            <xsl:with-param name="name">EXID</xsl:with-param>
            <xsl:with-param name="value" select="$p/property[@name='ID']"/>
          </xsl:call-template>
          <xsl:call-template name="text">
            <xsl:with-param name="name">Nazwa</xsl:with-param>
            <xsl:with-param name="value" select="$p/property[@name='Nazwa']"/>
          </xsl:call-template>
          <xsl:call-template name="text">
            <xsl:with-param name="name">Opis</xsl:with-param>
            <xsl:with-param name="value" select="$p/property[@name='Nazwa']"/>
          </xsl:call-template>
          <property name="Nazwa_producenta" type="String"/>
          <xsl:call-template name="text">
            <xsl:with-param name="name">Nazwa_marki</xsl:with-param>
            <xsl:with-param name="value" select="$p/property[@name='TypName']"/>
          </xsl:call-template>
          <xsl:call-template name="text">
            <xsl:with-param name="name">StawkaVat</xsl:with-param>
            <xsl:with-param name="value" select="$p/property[@name='StawkaVAT']"/>
          </xsl:call-template>
          <xsl:call-template name="text">
            <xsl:with-param name="name">StawkaVatEXID</xsl:with-param>
            <xsl:with-param name="value" select="$p/property[@name='StawkaVATName']"/>
          </xsl:call-template>
          <property name="Sort" type="String"/>
          <xsl:call-template name="text">
            <xsl:with-param name="name">Aktywny</xsl:with-param>
            <xsl:with-param name="value" select="$p/property[@name='Aktywny']"/>
          </xsl:call-template>
          <xsl:call-template name="text">
            <xsl:with-param name="name">Zamawialny</xsl:with-param>
            <xsl:with-param name="value" select="$p/property[@name='Aktywny']"/>
          </xsl:call-template>
          <property name="Promocyjny" type="String">0</property>
          <xsl:call-template name="text">
            <xsl:with-param name="name">PWKiU</xsl:with-param>
            <xsl:with-param name="value" select="$p/property[@name='PWKiU']"/>
          </xsl:call-template>
          <xsl:call-template name="text">
            <xsl:with-param name="name">Jednostka_podstawowa</xsl:with-param>
            <xsl:with-param name="value" select="$p/property[@name='Jednostka']"/>
          </xsl:call-template>
          <xsl:call-template name="text">
            <xsl:with-param name="name">Jednostka_podstawowaEXID</xsl:with-param>
            <xsl:with-param name="value" select="$base"/>
          </xsl:call-template>
          <xsl:call-template name="text">
            <xsl:with-param name="name">Jednostka_domyslna</xsl:with-param>
            <xsl:with-param name="value" select="$p/property[@name='Jednostka']"/>
          </xsl:call-template>
          <xsl:call-template name="text">
            <xsl:with-param name="name">Jednostka_domyslnaEXID</xsl:with-param>
            <xsl:with-param name="value" select="$base"/>
          </xsl:call-template>
          <property name="Jednostki" type="Object" class="TJednostkiCollection">
            <class classname="TJednostkiCollection" name="Jednostki">
              <customdata>
                <xsl:variable name="first" select="number($base != '')"/>
                <xsl:if test="$base != ''">
                  <xsl:call-template name="unit">
                    <xsl:with-param name="position" select="1"/>
                    <xsl:with-param name="unit" select="$p/property[@name='Jednostka']"/>
                    <xsl:with-param name="exid" select="$base"/>
                    <xsl:with-param name="factor" select="1"/>
                  </xsl:call-template>
                </xsl:if>
                <xsl:for-each select="$p/property[@name='JednostkiAlt']/class/customdata/class
                    [string(properties/property[@name='JednostkaName']) != ''
                     and string(properties/property[@name='JednostkaName']) != $base
                     and not(properties/property[@name='JednostkaName']
                             = preceding-sibling::class/properties/property[@name='JednostkaName'])]">
                  <xsl:call-template name="unit">
                    <xsl:with-param name="position" select="$first + position()"/>
                    <xsl:with-param name="unit" select="properties/property[@name='Jednostka']"/>
                    <xsl:with-param name="exid" select="properties/property[@name='JednostkaName']"/>
                    <xsl:with-param name="factor" select="properties/property[@name='Przelicznik']"/>
                  </xsl:call-template>
                </xsl:for-each>
              </customdata>
            </class>
          </property>
        </properties>
      </class>
    </classes>
  </xsl:template>
</xsl:stylesheet>
